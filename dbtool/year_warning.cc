#include "dbtool/year_warning.h"

#include "base/fixed_field.h"
#include "base/text_format.h"
#include "dbtool/database_image.h"
#include "dbtool/messages.h"

namespace yy {

namespace text = yoredb_text;

std::optional<std::string> year_warning(const recordstruct& record) {
  const std::string year = field_text(record.event_year);
  if (!is_event_year_text(year)) return std::nullopt;
  // The number as the generator reads it, so that the count is the screens' own.
  const int number = event_year_number(record);
  if (number > 0) return std::nullopt;
  if (number == 0) return formatted(text::kYearZeroWarning, year.c_str(), year.c_str());
  return formatted(text::kYearBcWarning, year.c_str(), year.c_str(), -number, -number);
}

}  // namespace yy
