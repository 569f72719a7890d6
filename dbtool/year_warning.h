// The one kind of year that the screens show and count wrongly: a year at or
// below 0, for which "years ago" (this year minus the stored number) also
// counts the year 0 that never was.
#ifndef YY_DBTOOL_YEAR_WARNING_H_
#define YY_DBTOOL_YEAR_WARNING_H_

#include <optional>
#include <string>

#include "formats/history_record.h"

namespace yy {

// The warning, starting "warning: " and without file, line or record, for a
// record whose year is a number at or below 0: the text the screens show
// and the count they make. None for a year of the common era or a year
// field that holds no number (a problem of its own).
std::optional<std::string> year_warning(const recordstruct& record);

}  // namespace yy

#endif  // YY_DBTOOL_YEAR_WARNING_H_
