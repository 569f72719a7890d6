// The calls of each system's side of dos_date.h (dos_date_posix.cc,
// dos_date_windows.cc), on which dos_date.cc reads today's date the same
// way on every system.
#ifndef YY_BASE_DOS_DATE_SIDE_H_
#define YY_BASE_DOS_DATE_SIDE_H_

#include <cstdint>
#include <string>

#include "base/status.h"

namespace yy {

// A local calendar day as the system gives it, its year as wide as the
// system counts it.
struct LocalDay {
  long long year = 0;
  int month = 1;      // 1-12
  int day = 1;        // 1-31
  int dayofweek = 0;  // 0 Sunday .. 6 Saturday
};

// The system's clock, the one system_clock_seam() starts with.
bool system_now(std::int64_t* seconds);

// The failure of a clock that could not be read, from the error the
// system left.
Status clock_read_failure();

// The local day of the time `seconds` (since 1970-01-01 00:00 UTC) into
// `*day`; a failure, when the system has no such day, says `what` first.
Status local_day(std::int64_t seconds, const std::string& what, LocalDay* day);

}  // namespace yy

#endif  // YY_BASE_DOS_DATE_SIDE_H_
