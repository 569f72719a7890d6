#include "terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

namespace yy {
namespace {

// A string capability of the current terminal, empty when absent.
std::string capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

}  // namespace

std::string unusable_terminal(const char* term, int fd) {
  if (term == nullptr || *term == '\0') {
    return "The terminal type is not set (TERM): YORESET needs a terminal that can move the cursor.\n";
  }
  int err = 0;
  TERMINAL* before = cur_term;
  if (setupterm(const_cast<char*>(term), fd, &err) != OK) {
    return std::string("Unknown terminal type \"") + term + "\": YORESET needs a terminal that can move the cursor.\n";
  }
  const bool usable = !capability("cup").empty() && tigetflag(const_cast<char*>("hc")) <= 0 &&
                      tigetflag(const_cast<char*>("gn")) <= 0;
  TERMINAL* probe = set_curterm(before);
  if (probe != nullptr) del_curterm(probe);
  if (usable) return {};
  return std::string("The terminal \"") + term + "\" cannot move the cursor, which YORESET needs.\n";
}

std::string restore_sequence() { return capability("sgr0") + capability("cnorm") + capability("rmcup"); }

}  // namespace yy
