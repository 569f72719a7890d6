#include "terminal/size_notice.h"

#include <cstdio>

namespace yy {

std::string size_notice(int need_columns, int need_rows, int columns, int rows) {
  // Longest first; each keeps the size needed, the later ones drop the
  // words, then the size the terminal has.
  static constexpr const char* kWordings[] = {
      "Please enlarge the terminal to at least %d columns and %d rows (now %dx%d).",
      "Please enlarge the terminal to %dx%d (now %dx%d).",
      "Enlarge to %dx%d (now %dx%d).",
      "Need %dx%d (now %dx%d)",
      "Need %dx%d",
      "%dx%d",
  };
  std::string text;
  for (const char* wording : kWordings) {
    char line[160];
    std::snprintf(line, sizeof line, wording, need_columns, need_rows, columns, rows);
    text = line;
    if (static_cast<int>(text.size()) <= columns) return text;
  }
  return text.substr(0, columns < 0 ? 0 : static_cast<std::size_t>(columns));
}

}  // namespace yy
