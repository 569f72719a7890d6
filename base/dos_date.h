// A calendar date as the programs use it: the local "today", read from the
// system clock.
#ifndef YY_BASE_DOS_DATE_H_
#define YY_BASE_DOS_DATE_H_

#include <cstdint>

#include "base/status.h"

namespace yy {

struct dosdate_t {
  int day = 1;        // 1-31
  int month = 1;      // 1-12
  int year = 1980;    // in full
  int dayofweek = 0;  // 0 Sunday .. 6 Saturday
};

// The years a date read from the clock may have: those written with four
// digits, as the screens and the preview write them.
inline constexpr int kFirstClockYear = 1;
inline constexpr int kLastClockYear = 9999;

// Today's local date from the system clock (system_clock_seam()) into
// `date`. A clock that cannot be read, or whose time is no local day of
// those years, is an error (kCannotRead) and leaves `date` as it was: never
// another day.
Status _dos_getdate(dosdate_t* date);

// The system clock that _dos_getdate reads, reached through a pointer so
// that a test can put its own clock in its place (a time past 2038, a clock
// that fails).
struct SystemClockSeam {
  // The time in seconds since 1970-01-01 00:00 UTC into `seconds`; false,
  // with the system's error where the system keeps it (errno, or Windows'
  // GetLastError()), when the clock cannot be read.
  bool (*now)(std::int64_t* seconds);
};

// The clock in use: the system's own unless a test changed it.
SystemClockSeam& system_clock_seam();

}  // namespace yy

#endif  // YY_BASE_DOS_DATE_H_
