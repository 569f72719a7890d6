#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace yy {
namespace {

using Types = std::vector<std::string>;

TEST(TerminalCapabilitiesTest, EachTypeTerminfoLacksHasItsStandInByName) {
  const Types kAnsi = {"ansi"};
  const Types kXterm = {"xterm-256color", "xterm"};
  // clang-format off
  struct Case {
    const char* term;
    Types stand_ins;
  } cases[] = {
      {"syncterm", kAnsi},        {"SyncTERM", kAnsi},      {"ansi-bbs", kAnsi},       {"netrunner", kAnsi},
      {"pcansi-mono", kAnsi},     {"cterm", kAnsi},         {"magiterm", kAnsi},       {"qodem", kAnsi},
      {"my-bbs-client", kAnsi},   {"xterm-kitty", kXterm},  {"xterm-ghostty", kXterm}, {"alacritty", kXterm},
      {"alacritty-direct", kXterm}, {"foot", kXterm},       {"foot-extra", kXterm},    {"kitty", kXterm},
      {"wezterm", kXterm},        {"contour", kXterm},
      // Names that tell nothing keep the message.
      {"no-such-terminal", {}},   {"footbridge", {}},       {"vt999", {}},             {"", {}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(fallback_terminal_types(c.term), c.stand_ins) << c.term;
}

TEST(TerminalCapabilitiesTest, TheTypeToUseIsTheFirstTerminfoKnows) {
  struct Case {
    const char* term;
    std::string used;
  } cases[] = {
      {"xterm-256color", "xterm-256color"},  // known: itself
      {"linux", "linux"},
      {"syncterm-no-such", "ansi"},
      {"xterm-kitty-no-such", "xterm-256color"},
      {"no-such-terminal", "no-such-terminal"},  // no stand-in: itself, for the message
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(terminal_type_to_use(c.term, STDOUT_FILENO), c.used) << c.term;
  EXPECT_EQ(terminal_type_to_use(nullptr, STDOUT_FILENO), "");
}

}  // namespace
}  // namespace yy
