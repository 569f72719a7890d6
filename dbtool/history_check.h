// The checks of a history database: every way a record can fail to show on
// its day as the operator meant.
#ifndef YY_DBTOOL_HISTORY_CHECK_H_
#define YY_DBTOOL_HISTORY_CHECK_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yy {

// Every problem of a file of `file_size` bytes whose first part is `bytes`
// (at least its first 366 records, where it has them), one message each,
// without the file name: a wrong size, then for each whole record among the
// first 366, named by number and date: blank, dated elsewhere, a field
// without its terminator, a year that is not a number, an empty text, a
// text with a control byte or without its closing full stop. None for a
// sound database.
std::vector<std::string> check_history_database(std::string_view bytes, std::uintmax_t file_size);

// The warnings for the whole records among the first 366 of `bytes`, one
// message each, named by number and date: a year at or below 0 (see
// year_warning). They are no problems: such a record shows, only wrongly counted.
std::vector<std::string> history_database_warnings(std::string_view bytes);

}  // namespace yy

#endif  // YY_DBTOOL_HISTORY_CHECK_H_
