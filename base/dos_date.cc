// Today's local date as every system reads it: the clock through its seam,
// the system's local day, and the years the programs write.
#include "base/dos_date.h"

#include <cstdio>
#include <string>

#include "base/dos_date_side.h"

namespace yy {

SystemClockSeam& system_clock_seam() {
  static SystemClockSeam clock{&system_now};
  return clock;
}

Status _dos_getdate(dosdate_t* date) {
  std::int64_t seconds = 0;
  if (!system_clock_seam().now(&seconds)) return clock_read_failure();
  char what[96];
  std::snprintf(what, sizeof what, "the system clock's time %lld", static_cast<long long>(seconds));
  LocalDay local;
  if (Status s = local_day(seconds, what, &local); !s.ok()) return s;
  if (local.year < kFirstClockYear || local.year > kLastClockYear) {
    return Status::error(Status::Code::kCannotRead, "is in the year " + std::to_string(local.year) + ", not 1-9999")
        .context(what);
  }
  date->day = local.day;
  date->month = local.month;
  date->year = static_cast<int>(local.year);
  date->dayofweek = local.dayofweek;
  return Status();
}

}  // namespace yy
