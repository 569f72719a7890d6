#include "terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace yy {
namespace {

// A string capability of the current terminal, empty when absent.
std::string capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// Runs `ask` with terminfo set up for `term` on `fd`, leaving the terminal
// set up before untouched; false when terminfo does not know `term`. The
// error argument keeps setupterm from ending the program.
template <typename Ask>
bool with_terminfo(const char* term, int fd, Ask ask) {
  int err = 0;
  TERMINAL* before = cur_term;
  if (setupterm(const_cast<char*>(term), fd, &err) != OK) return false;
  ask();
  TERMINAL* probe = set_curterm(before);
  if (probe != nullptr) del_curterm(probe);
  return true;
}

bool terminfo_knows(const char* term, int fd) {
  return term != nullptr && *term != '\0' && with_terminfo(term, fd, [] {});
}

}  // namespace

std::vector<std::string> fallback_terminal_types(std::string_view term) {
  std::string name(term);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string_view n(name);
  const std::string_view family = n.substr(0, n.find('-'));
  static constexpr std::string_view kBbsPrefixes[] = {"syncterm", "netrunner", "ansi", "pcansi",
                                                      "cterm",    "magiterm",  "qodem"};
  static constexpr std::string_view kXtermFamilies[] = {"alacritty", "foot", "kitty", "wezterm", "ghostty", "contour"};
  for (std::string_view prefix : kBbsPrefixes) {
    if (n.starts_with(prefix)) return {"ansi"};
  }
  if (n.find("bbs") != std::string_view::npos) return {"ansi"};
  if (n.starts_with("xterm") ||
      std::find(std::begin(kXtermFamilies), std::end(kXtermFamilies), family) != std::end(kXtermFamilies)) {
    return {"xterm-256color", "xterm"};
  }
  return {};
}

std::string terminal_type_to_use(const char* term, int fd) {
  if (term == nullptr) return {};
  if (*term == '\0' || terminfo_knows(term, fd)) return term;
  for (const std::string& stand_in : fallback_terminal_types(term)) {
    if (terminfo_knows(stand_in.c_str(), fd)) return stand_in;
  }
  return term;
}

TerminalFitness terminal_fitness(int in_fd, int out_fd, const char* term) {
  if (::isatty(in_fd) != 1 || ::isatty(out_fd) != 1) return TerminalFitness::kNotATerminal;
  if (term == nullptr || *term == '\0') return TerminalFitness::kTypeNotSet;
  bool usable = false;
  auto ask = [&usable] {
    usable = !capability("cup").empty() && tigetflag(const_cast<char*>("hc")) <= 0 &&
             tigetflag(const_cast<char*>("gn")) <= 0;
  };
  if (!with_terminfo(term, out_fd, ask)) return TerminalFitness::kUnknownType;
  return usable ? TerminalFitness::kUsable : TerminalFitness::kCannotMoveCursor;
}

std::string restore_sequence() {
  return capability("sgr0") + capability("cnorm") + bracketed_paste_sequence(false) + capability("rmcup");
}

bool takes_cp437_bytes() {
  const std::string acsc = capability("acsc");
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == 'q') return static_cast<unsigned char>(acsc[i + 1]) == 0xC4;
  }
  return false;
}

// The extended capabilities that xterm's terminfo (and tmux's, and others
// that speak it) carries.
std::string bracketed_paste_sequence(bool on) { return capability(on ? "BE" : "BD"); }

}  // namespace yy
