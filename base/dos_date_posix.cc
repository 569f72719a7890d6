// The clock and its local day on POSIX systems: time() and the local time zone.
#include <cerrno>
#include <ctime>
#include <string>

#include "base/dos_date_side.h"

namespace yy {

bool system_now(std::int64_t* seconds) {
  errno = 0;
  const std::time_t now = std::time(nullptr);
  // -1 is also a second of 1969; only errno tells a failure (a 32-bit
  // time_t past 2038 is EOVERFLOW).
  if (now == static_cast<std::time_t>(-1) && errno != 0) return false;
  *seconds = now;
  return true;
}

Status clock_read_failure() { return Status::from_errno(Status::Code::kCannotRead, "read the system clock", errno); }

Status local_day(std::int64_t seconds, const std::string& what, LocalDay* day) {
  const std::time_t now = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (static_cast<std::int64_t>(now) != seconds) {
    return Status::error(Status::Code::kCannotRead, "does not fit this system's time_t").context(what);
  }
  if (localtime_r(&now, &local) == nullptr) {
    return Status::from_errno(Status::Code::kCannotRead, what, errno == 0 ? EOVERFLOW : errno);
  }
  day->year = local.tm_year + 1900LL;
  day->month = local.tm_mon + 1;
  day->day = local.tm_mday;
  day->dayofweek = local.tm_wday;
  return Status();
}

}  // namespace yy
