#include "terminal/std_console.h"

#include <term.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace yy {
namespace {

// The clear sequence terminfo gives for `term`; empty when the terminal is
// unknown. The error argument keeps setupterm from ending the program.
std::string terminfo_clear(const char* term, int fd) {
  int err = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(const_cast<char*>(term), fd, &err) != 0) return {};
  std::string clear;
  char* cap = tigetstr(const_cast<char*>("clear"));
  if (cap != nullptr && cap != reinterpret_cast<char*>(-1)) clear = cap;
  TERMINAL* mine = set_curterm(saved);
  if (mine != nullptr) del_curterm(mine);
  return clear;
}

}  // namespace

StdConsole::StdConsole(std::FILE* out, const char* term)
    : out_(out),
      is_terminal_(::isatty(::fileno(out)) == 1),
      linux_console_(term != nullptr && std::strncmp(term, "linux", 5) == 0) {
  if (is_terminal_ && term != nullptr && *term != '\0') {
    clear_sequence_ = terminfo_clear(term, ::fileno(out));
  }
}

StdConsole::~StdConsole() { std::fflush(out_); }

void StdConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out_);
}

void StdConsole::clrscr() {
  if (is_terminal_) write(clear_sequence_);
}

void StdConsole::sound(int hz) { tone_hz_ = hz; }

void StdConsole::delay(int ms) {
  if (!is_terminal_) return;  // nobody hears a tone in a log file
  if (tone_hz_ > 0) {
    if (linux_console_) {
      std::fprintf(out_, "\x1b[10;%d]\x1b[11;%d]", tone_hz_, ms);
    }
    std::fputc('\a', out_);
  }
  std::fflush(out_);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void StdConsole::nosound() {
  if (is_terminal_ && tone_hz_ > 0 && linux_console_) {
    write("\x1b[10]\x1b[11]");  // back to the console's own bell
  }
  tone_hz_ = 0;
}

}  // namespace yy
