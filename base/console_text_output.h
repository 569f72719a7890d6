// Standard output made ready for one run's text, its SGR colours and its
// glyphs (code page 437 bytes or UTF-8), and put back after it.
#ifndef YY_BASE_CONSOLE_TEXT_OUTPUT_H_
#define YY_BASE_CONSOLE_TEXT_OUTPUT_H_

#include <cstdio>

namespace yy {

class ConsoleTextOutput {
 public:
  // What the run's text is written in.
  enum class Glyphs { kCp437, kUtf8 };

  // Readies `out` for text in `glyphs`: on a Windows console, turns on its
  // processing of SGR codes and sets its output code page to 437 or to
  // UTF-8 (65001), which standard error shares; elsewhere leaves it as it
  // is.
  ConsoleTextOutput(std::FILE* out, Glyphs glyphs);
  ConsoleTextOutput(const ConsoleTextOutput&) = delete;
  ConsoleTextOutput& operator=(const ConsoleTextOutput&) = delete;
  // Flushes `out` and standard error and puts the console's mode and code
  // page back.
  ~ConsoleTextOutput();

  // True when the locale's character set is UTF-8, in which the preview's
  // glyphs go out; false for code page 437 bytes (always on Windows). The
  // locale is taken from the environment (LC_CTYPE) when first asked.
  bool utf8() const;

 private:
  std::FILE* out_;
  mutable bool utf8_ = false;
  mutable bool asked_ = false;
  // On Windows, the console changed, if any, and what it was set to before.
  [[maybe_unused]] void* console_ = nullptr;
  [[maybe_unused]] unsigned long old_mode_ = 0;
  [[maybe_unused]] unsigned old_code_page_ = 0;
};

}  // namespace yy

#endif  // YY_BASE_CONSOLE_TEXT_OUTPUT_H_
