#include "terminal/std_console.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "terminal/clear_screen_sequence.h"
#include "terminal/linux_console_tone.h"

namespace yy {

StdConsole::StdConsole(std::FILE* out, const char* term)
    : out_(out), is_terminal_(::isatty(::fileno(out)) == 1), linux_console_(is_linux_console(term)) {
  if (is_terminal_) clear_sequence_ = clear_screen_sequence(term, ::fileno(out));
}

void StdConsole::clrscr() {
  if (is_terminal_) write(clear_sequence_);
}

void StdConsole::sound(int hz) { tone_hz_ = hz; }

void StdConsole::delay(int ms) {
  if (!is_terminal_) return;  // nobody hears a tone in a log file
  if (tone_hz_ > 0) {
    if (linux_console_) {
      write(linux_tone_sequence(tone_hz_, ms));
    }
    std::fputc('\a', out_);
  }
  send();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void StdConsole::nosound() {
  if (is_terminal_ && tone_hz_ > 0 && linux_console_) {
    write(kLinuxToneReset);
  }
  tone_hz_ = 0;
}

}  // namespace yy
