#include "base/console_text_output.h"

#include <io.h>
#include <windows.h>

namespace yy {
namespace {

// The code page of the PC, in which the screens' bytes are written.
constexpr UINT kCodePage437 = 437;

}  // namespace

// A console gets the text in the code page set for the run; a pipe or a
// file gets the same bytes, as no locale says otherwise there.
ConsoleTextOutput::ConsoleTextOutput(std::FILE* out, Glyphs glyphs) : out_(out) {
  HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(out)));
  DWORD mode = 0;
  if (h == INVALID_HANDLE_VALUE || !::GetConsoleMode(h, &mode)) return;
  console_ = h;
  old_mode_ = mode;
  old_code_page_ = ::GetConsoleOutputCP();
  ::SetConsoleMode(h, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  ::SetConsoleOutputCP(glyphs == Glyphs::kUtf8 ? CP_UTF8 : kCodePage437);
}

ConsoleTextOutput::~ConsoleTextOutput() {
  std::fflush(out_);
  std::fflush(stderr);
  if (console_ == nullptr) return;
  ::SetConsoleOutputCP(old_code_page_);
  ::SetConsoleMode(static_cast<HANDLE>(console_), old_mode_);
}

bool ConsoleTextOutput::utf8() const { return utf8_; }

}  // namespace yy
