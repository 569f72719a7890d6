#include "terminal/clear_screen_sequence.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <string>

#include "base/shared_library.h"

namespace yy {
namespace {

TEST(ClearScreenSequenceTest, TerminfosBytesForKnownTypesAndNoneOtherwise) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  struct Case {
    const char* term;
    std::string clear;
  } cases[] = {
      {"xterm", "\x1b[H\x1b[2J"}, {"ansi", "\x1b[H\x1b[J"}, {"no-such-terminal-type", ""}, {"", ""}, {nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(clear_screen_sequence(c.term, fds[1]), c.clear) << (c.term ? c.term : "null");
  ::close(fds[0]);
  ::close(fds[1]);
}

// The library loaded by its versioned name is the terminfo that the
// terminal library links, which the package's dependencies bring.
TEST(ClearScreenSequenceTest, TheLibraryLoadedIsTheOneLinked) {
  SharedLibrary terminfo;
  ASSERT_TRUE(SharedLibrary::open(kTerminfoLibrary, &terminfo).ok());
  EXPECT_EQ(terminfo.function("setupterm"), reinterpret_cast<void*>(&::setupterm));
}

// A terminal already set up (the editor's) stays the current one, whatever
// type was asked about.
TEST(ClearScreenSequenceTest, TheTerminalSetUpBeforeStays) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  int error = 0;
  ASSERT_EQ(::setupterm("xterm", fds[1], &error), OK);
  TERMINAL* before = cur_term;
  EXPECT_EQ(clear_screen_sequence("ansi", fds[1]), "\x1b[H\x1b[J");
  EXPECT_EQ(clear_screen_sequence("no-such-terminal-type", fds[1]), "");
  EXPECT_EQ(cur_term, before);
  EXPECT_EQ(std::string(::tigetstr("clear")), "\x1b[H\x1b[2J");
  ::del_curterm(::set_curterm(nullptr));
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace yy
