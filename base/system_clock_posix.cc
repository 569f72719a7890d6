#include <ctime>

#include "base/dos_date.h"

namespace yy {

dosdate_t _dos_getdate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  dosdate_t d;
  d.day = local.tm_mday;
  d.month = local.tm_mon + 1;
  d.year = local.tm_year + 1900;
  d.dayofweek = local.tm_wday;
  return d;
}

}  // namespace yy
