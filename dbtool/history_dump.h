// A history database written back as source text, each record as the
// screens show it.
#ifndef YY_DBTOOL_HISTORY_DUMP_H_
#define YY_DBTOOL_HISTORY_DUMP_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yy {

struct DatabaseDump {
  std::string text;                   // UTF-8 source text, one line a record
  std::vector<std::string> warnings;  // what the text leaves out or moves, without the file name
};

// Dumps the whole records among the first 366 of `bytes`, the first part of a
// file of `file_size` bytes. Each line holds the record's own month and day,
// its year and its text less the last character, the glyphs in UTF-8; blank
// records are left out. A record dated elsewhere than its position is written
// under its own date (where a build puts it) and one with no date at all is
// left out, each with a warning, as is a file of the wrong size. For any
// database that compile_history_source made, compiling the text gives back
// the same bytes.
DatabaseDump dump_history_database(std::string_view bytes, std::uintmax_t file_size);

}  // namespace yy

#endif  // YY_DBTOOL_HISTORY_DUMP_H_
