// The history source text, one "MM-DD YEAR TEXT" entry a line, compiled into
// the bytes of a database, with every bad line reported: the 366 classic
// records hold each day's first entry, the further records the others.
#ifndef YY_DBTOOL_HISTORY_SOURCE_H_
#define YY_DBTOOL_HISTORY_SOURCE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yy {

// The longest event text: it is stored with a full stop and a terminator in
// the 71 bytes of the quotation.
inline constexpr std::size_t kMaxEventTextLength = 69;

struct SourceProblem {
  int line = 0;            // 1-based
  std::string what;        // the message, without file and line
  std::size_t source = 0;  // which source, in the order compile_history_sources takes them
};

// The most problems, and apart from them the most warnings, a compilation
// keeps, so that a huge wrong file given as the source costs bounded memory;
// the rest are only counted.
inline constexpr std::size_t kMaxKeptProblems = 100;

struct CompiledSource {
  std::vector<SourceProblem> problems;  // the first kMaxKeptProblems, in order; none for a good source
  std::size_t problem_count = 0;        // all of them, kept or not
  std::vector<SourceProblem> warnings;  // lines that the screens show wrongly (see year_warning): the first
                                        // kMaxKeptProblems, in order
  std::size_t warning_count = 0;        // all of them, kept or not
  std::vector<int> missing_days;        // record numbers of the days no line gives
  std::string database;                 // 366 x 78 bytes and the further records, made only when
                                        // there are no problems
};

// Compiles UTF-8 source `text`: '#' lines and blank lines are skipped, fields
// are parted by one or more blanks (spaces or tabs), blanks at either end of
// a line, a carriage return before its line feed and a byte order mark are
// ignored. Each entry's record holds its date, its year and its text in code
// page 437 followed by a full stop. A day's first entry is its classic
// record (all zero for a day not given); the others follow the 366 classic
// records as further records, day after day, each day's in source order.
// A day takes at most kMaxEntriesPerDay entries; each one more is a problem.
CompiledSource compile_history_source(std::string_view text);

// Compiles the board's own sources `local`, in the order given, and the
// `shipped` source after them, as compile_history_source does one: a day
// that a local source gives holds only the local entries (the shipped
// ones are checked, then left out); any other day, the shipped ones. A
// problem's `source` is its index in `local`, or local.size() for `shipped`.
CompiledSource compile_history_sources(const std::vector<std::string_view>& local, std::string_view shipped);

// The one warning that names the days without an entry (`missing_days` in
// increasing order), three or more in a row as "first to last".
std::string missing_days_warning(const std::vector<int>& missing_days);

}  // namespace yy

#endif  // YY_DBTOOL_HISTORY_SOURCE_H_
