#include "terminal/clear_screen_sequence.h"

#include "base/shared_library.h"

namespace yy {
namespace {

// terminfo's functions as ncurses 6 declares them (term.h), looked up in the
// loaded library: the program is built without linking it.
struct Terminal;
using SetupFunction = int (*)(const char* term, int fd, int* error);
using StringFunction = char* (*)(const char* name);
using SetCurrentFunction = Terminal* (*)(Terminal* terminal);
using DeleteFunction = int (*)(Terminal* terminal);
constexpr int kOk = 0;  // ncurses' OK

}  // namespace

std::string clear_screen_sequence(const char* term, int fd) {
  if (term == nullptr || *term == '\0') return {};
  SharedLibrary terminfo;
  if (!SharedLibrary::open(kTerminfoLibrary, &terminfo).ok()) return {};
  auto setup = reinterpret_cast<SetupFunction>(terminfo.function("setupterm"));
  auto string_of = reinterpret_cast<StringFunction>(terminfo.function("tigetstr"));
  auto set_current = reinterpret_cast<SetCurrentFunction>(terminfo.function("set_curterm"));
  auto remove = reinterpret_cast<DeleteFunction>(terminfo.function("del_curterm"));
  if (setup == nullptr || string_of == nullptr || set_current == nullptr || remove == nullptr) return {};
  // The terminal set up before (the editor's, in a program that has one) is
  // put back untouched; the error argument keeps setupterm from ending the
  // program.
  Terminal* before = set_current(nullptr);
  std::string clear;
  int error = 0;
  if (setup(term, fd, &error) == kOk) {
    const char* s = string_of("clear");
    if (s != nullptr && s != reinterpret_cast<const char*>(-1)) clear = s;
  }
  Terminal* probe = set_current(before);
  if (probe != nullptr && probe != before) remove(probe);
  return clear;
}

}  // namespace yy
