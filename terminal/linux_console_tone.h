// Tones on the Linux console, which sets its bell's pitch and length by
// escape codes; other terminals only ring their bell.
#ifndef YY_TERMINAL_LINUX_CONSOLE_TONE_H_
#define YY_TERMINAL_LINUX_CONSOLE_TONE_H_

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace yy {

// True for the terminal types of the Linux console.
inline bool is_linux_console(const char* term) { return term != nullptr && std::strncmp(term, "linux", 5) == 0; }

// The bytes that give the console's bell a pitch of `hz` and a length of `ms`.
inline std::string linux_tone_sequence(int hz, int ms) {
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "\x1b[10;%d]\x1b[11;%d]", hz, ms);
  return std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0));
}

// The bytes that give the console's bell back its own pitch and length.
inline constexpr std::string_view kLinuxToneReset = "\x1b[10]\x1b[11]";

}  // namespace yy

#endif  // YY_TERMINAL_LINUX_CONSOLE_TONE_H_
