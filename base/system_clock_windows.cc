// Today's local date on Windows.
#include <windows.h>

#include "base/dos_date.h"

namespace yy {

dosdate_t _dos_getdate() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  dosdate_t d;
  d.day = now.wDay;
  d.month = now.wMonth;
  d.year = now.wYear;
  d.dayofweek = now.wDayOfWeek;  // 0 is Sunday, as on DOS
  return d;
}

}  // namespace yy
