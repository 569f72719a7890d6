#include "console/output_console.h"

#include <cstdarg>

#include "base/text_format.h"

namespace yy {

void OutputConsole::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  if (!text.empty()) write(text);
}

}  // namespace yy
