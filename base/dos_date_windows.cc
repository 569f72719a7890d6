// The clock and its local day on Windows: the system time in UTC, turned
// into the local time zone's day.
#include <windows.h>

#include <cstdint>
#include <string>

#include "base/dos_date_side.h"
#include "base/windows_error.h"

namespace yy {
namespace {

// Seconds from 1601-01-01 (the FILETIME epoch) to 1970-01-01.
constexpr std::int64_t kFileTimeEpochSeconds = 11644473600LL;
constexpr std::int64_t kFileTimeTicksPerSecond = 10000000LL;

}  // namespace

bool system_now(std::int64_t* seconds) {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  const std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  *seconds = static_cast<std::int64_t>(ticks / kFileTimeTicksPerSecond) - kFileTimeEpochSeconds;
  return true;
}

Status clock_read_failure() {
  return windows_status(Status::Code::kCannotRead, "read the system clock", ::GetLastError());
}

Status local_day(std::int64_t seconds, const std::string& what, LocalDay* day) {
  // FILETIME counts 100-nanosecond ticks from 1601 in 63 bits.
  constexpr std::int64_t kLastSeconds = INT64_MAX / kFileTimeTicksPerSecond - kFileTimeEpochSeconds;
  if (seconds < -kFileTimeEpochSeconds || seconds > kLastSeconds) {
    return Status::error(Status::Code::kCannotRead, "is outside what Windows counts").context(what);
  }
  const std::uint64_t ticks = static_cast<std::uint64_t>(seconds + kFileTimeEpochSeconds) * kFileTimeTicksPerSecond;
  FILETIME utc_time;
  utc_time.dwLowDateTime = static_cast<DWORD>(ticks & 0xffffffffu);
  utc_time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME utc;
  SYSTEMTIME local;
  if (!::FileTimeToSystemTime(&utc_time, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    return windows_status(Status::Code::kCannotRead, what, ::GetLastError());
  }
  day->year = local.wYear;
  day->month = local.wMonth;
  day->day = local.wDay;
  day->dayofweek = local.wDayOfWeek;  // 0 is Sunday, as on DOS
  return Status();
}

}  // namespace yy
