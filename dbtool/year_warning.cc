#include "dbtool/year_warning.h"

#include "dbtool/database_image.h"
#include "base/fixed_field.h"

namespace yy {

std::optional<std::string> year_warning(const recordstruct& record) {
  const std::string year = field_text(record.event_year);
  if (!is_event_year_text(year)) return std::nullopt;
  // The number as the generator reads it, so that the count is the screens' own.
  const int number = event_year_number(record);
  if (number > 0) return std::nullopt;
  std::string s = "warning: year " + year + " is before the common era: the screens will show \"in " + year +
                  ",\" and count ";
  if (number == 0) return s + "this year itself as the years ago (there was no year 0)";
  const std::string before = std::to_string(-number);
  return s + "this year + " + before + " years ago, one more than the years since " + before +
         " BC (there was no year 0)";
}

}  // namespace yy
