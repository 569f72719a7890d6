// The history source text, one "MM-DD YEAR TEXT" entry a line, compiled into
// the bytes of a 366-record database, with every bad line reported.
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
  int line = 0;      // 1-based
  std::string what;  // the message, without file and line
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
  std::string database;                 // 366 x 78 bytes, made only when there are no problems
};

// Compiles UTF-8 source `text`: '#' lines and blank lines are skipped, fields
// are parted by one or more blanks (spaces or tabs), blanks at either end of
// a line, a carriage return before its line feed and a byte order mark are
// ignored. Each day's record holds its year and its text in code page 437
// followed by a full stop; days not given stay zero.
CompiledSource compile_history_source(std::string_view text);

// The one warning that names the days without an entry (`missing_days` in
// increasing order), three or more in a row as "first to last".
std::string missing_days_warning(const std::vector<int>& missing_days);

}  // namespace yy

#endif  // YY_DBTOOL_HISTORY_SOURCE_H_
