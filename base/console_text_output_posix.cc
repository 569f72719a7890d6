#include "base/console_text_output.h"

#include "base/platform.h"

namespace yy {

// A terminal here takes the locale's character set, which the program
// follows instead of setting it.
ConsoleTextOutput::ConsoleTextOutput(std::FILE* out, Glyphs) : out_(out) {}

bool ConsoleTextOutput::utf8() const {
  // Loaded only when glyphs ask: a day's run reads no locale file.
  if (!asked_) {
    utf8_ = locale_is_utf8();
    asked_ = true;
  }
  return utf8_;
}

ConsoleTextOutput::~ConsoleTextOutput() {
  std::fflush(out_);
  std::fflush(stderr);
}

}  // namespace yy
