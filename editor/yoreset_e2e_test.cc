// The real yoreset program in a pseudo-terminal, its screen read back
// through a terminal emulator.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <sstream>
#include <string>

#include "editor/expected_screen.h"
#include "editor/yoreset.h"
#include "shared/cp437.h"
#include "shared/terminal_colors.h"
#include "tests/pty_terminal.h"
#include "tests/run_program.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

enum class Colours { kSixteen, kEightWithBold };

struct Shown {
  char32_t glyph;
  int fg;  // terminal colour index
  int bg;
  bool bold;
  bool blink;
};

// How the terminal should show the editor's cell (x, y).
Shown expected_cell(const ExpectedScreen& screen, int x, int y, Colours colours, bool utf8) {
  const ExpectedCell& c = screen(x, y);
  const std::uint8_t ch = c.painted ? c.ch : ' ';
  const std::uint8_t attr = c.painted ? c.attr : 0x07;  // column 80 as cleared
  char32_t glyph = cp437_glyph(ch);
  if (!utf8 && (ch == 0xDC || ch == 0xDF)) glyph = U'\u2592';  // half blocks as line drawing's shade
  const int fg = attr & 0x0F;
  if (colours == Colours::kSixteen) return {glyph, terminal_color(fg), terminal_color((attr >> 4) & 7), false, false};
  return {glyph, terminal_color(fg & 7), terminal_color((attr >> 4) & 7), (fg & 8) != 0, false};
}

int color_index(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

// Where the terminal's top-left 80x25 differs from the editor's screen; empty when it does not.
std::string screen_differences(const PtyTerminal& term, Colours colours, bool utf8 = true) {
  static const ExpectedScreen expected;
  std::ostringstream out;
  int shown = 0;
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      const Shown want = expected_cell(expected, x, y, colours, utf8);
      const VTermScreenCell got = term.cell(x, y);
      const char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
      // A blank's foreground cannot be seen.
      const bool fg_ok = want.glyph == U' ' || color_index(got.fg) == want.fg;
      if (glyph != want.glyph || !fg_ok || color_index(got.bg) != want.bg || bool(got.attrs.bold) != want.bold ||
          bool(got.attrs.blink) != want.blink) {
        if (shown++ < 5) {
          out << "(" << x << "," << y << ") U+" << std::hex << unsigned(glyph) << " fg " << std::dec
              << color_index(got.fg) << " bg " << color_index(got.bg) << " bold " << got.attrs.bold << "; want U+"
              << std::hex << unsigned(want.glyph) << std::dec << " fg " << want.fg << " bg " << want.bg << " bold "
              << want.bold << "\n";
        }
      }
    }
  }
  return out.str();
}

class YoresetTerminalTest : public ::testing::Test {
 protected:
  void start(PtyTerminal& term, const std::string& type = "xterm-256color", const std::string& locale = "C.UTF-8") {
    ASSERT_TRUE(term.ok());
    ASSERT_GT(term.start_program({YORESET_BINARY, dir_.path() + "/BBS.CFG"},
                                 {"TERM=" + type, "LC_ALL=" + locale, "ASAN_OPTIONS=detect_leaks=0"}),
              0);
  }
  void wait_painted(PtyTerminal& term, Colours colours = Colours::kSixteen, bool utf8 = true) {
    ASSERT_TRUE(term.wait_until([&] { return screen_differences(term, colours, utf8).empty(); }))
        << screen_differences(term, colours, utf8) << term.dump();
  }
  // The terminal is as it was before the program started.
  void expect_handed_back(const PtyTerminal& term) {
    EXPECT_TRUE(term.modes_restored());
    EXPECT_TRUE(term.cursor_visible());
    EXPECT_FALSE(term.alt_screen());
    EXPECT_TRUE(term.pen_is_plain());
  }

  TempDir dir_;
};

TEST_F(YoresetTerminalTest, PaintsTheScreenInColourAndLeavesOnEscape) {
  PtyTerminal term;
  start(term);
  wait_painted(term);
  EXPECT_FALSE(term.cursor_visible());
  EXPECT_TRUE(term.alt_screen());
  EXPECT_EQ(term.text(4, 2, 21), "Yesteryearologia v1.1");
  // Keys before Escape change nothing; an arrow's sequence is not an Escape.
  term.type("x");
  term.type("\x1b[A");
  term.type("\x1bn");
  const std::size_t before = term.output().size();
  term.type("\x1b");
  std::optional<int> status = term.wait_exit();
  ASSERT_TRUE(status.has_value()) << term.dump();
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_GT(term.output().size(), before);
  expect_handed_back(term);
  EXPECT_EQ(term.bells(), 0);
}

TEST_F(YoresetTerminalTest, EightColourTerminalShowsBrightColoursAsBold) {
  PtyTerminal term;
  start(term, "xterm");
  wait_painted(term, Colours::kEightWithBold);
  term.type("\x1b");
  ASSERT_TRUE(term.wait_exit().has_value());
  expect_handed_back(term);
}

TEST_F(YoresetTerminalTest, LinuxConsoleKeepsTheFinalBlankYellowScreen) {
  // The Linux console has no alternate screen: what the editor leaves shows.
  PtyTerminal term;
  start(term, "linux");
  wait_painted(term, Colours::kEightWithBold);
  term.type("\x1b");
  std::optional<int> status = term.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  for (int y = 1; y <= 24; ++y) {
    for (int x = 1; x <= 80; ++x) {
      ASSERT_EQ(term.glyph(x, y), U' ') << x << "," << y << "\n" << term.dump();
      ASSERT_EQ(color_index(term.cell(x, y).bg), 0) << x << "," << y;
    }
  }
  EXPECT_TRUE(term.modes_restored());
  EXPECT_TRUE(term.cursor_visible());
}

TEST_F(YoresetTerminalTest, WithoutUtf8TheBoxesUseLineDrawingAndNoByteAbove127) {
  PtyTerminal term;
  start(term, "xterm-256color", "C");
  wait_painted(term, Colours::kSixteen, false);
  term.type("\x1b");
  ASSERT_TRUE(term.wait_exit().has_value());
  for (unsigned char c : term.output()) ASSERT_LT(c, 0x80);
  expect_handed_back(term);
}

TEST_F(YoresetTerminalTest, EveryWayOutHandsTheTerminalBack) {
  struct Case {
    const char* what;
    std::function<void(PtyTerminal&)> leave;
    int signal;  // 0: a normal exit with status 0
  } cases[] = {
      {"Escape", [](PtyTerminal& t) { t.type("\x1b"); }, 0},
      {"SIGTERM", [](PtyTerminal& t) { ::kill(t.pid(), SIGTERM); }, SIGTERM},
      {"SIGHUP", [](PtyTerminal& t) { ::kill(t.pid(), SIGHUP); }, SIGHUP},
      {"Ctrl-C", [](PtyTerminal& t) { t.type("\x03"); }, SIGINT},
      {"Ctrl-\\", [](PtyTerminal& t) { t.type("\x1c"); }, SIGQUIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyTerminal term;
    start(term);
    wait_painted(term);
    ASSERT_FALSE(term.modes_restored());
    c.leave(term);
    std::optional<int> status = term.wait_exit();
    ASSERT_TRUE(status.has_value());
    if (c.signal == 0) {
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(*status)) << *status;
      if (WIFSIGNALED(*status)) {
        EXPECT_EQ(WTERMSIG(*status), c.signal);
      }
    }
    expect_handed_back(term);
  }
}

TEST_F(YoresetTerminalTest, CtrlZSuspendsAndTheScreenComesBackOnResume) {
  PtyTerminal term;
  start(term);
  wait_painted(term);
  term.type("\x1a");
  ASSERT_TRUE(term.wait_until([&] { return term.stopped() && !term.alt_screen(); })) << term.dump();
  EXPECT_TRUE(term.modes_restored());
  EXPECT_TRUE(term.cursor_visible());
  ::kill(term.pid(), SIGCONT);
  ASSERT_TRUE(term.wait_until([&] { return term.alt_screen() && !term.cursor_visible(); }));
  wait_painted(term);
  EXPECT_FALSE(term.modes_restored());
  term.type("\x1b");
  std::optional<int> status = term.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  expect_handed_back(term);
}

TEST_F(YoresetTerminalTest, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  PtyTerminal term(24, 80);
  start(term);
  const std::string notice = "Please enlarge the terminal to at least 80 columns and 25 rows (now 80x24).";
  ASSERT_TRUE(term.wait_until([&] { return term.text(1, 1, int(notice.size())) == notice; })) << term.dump();
  term.type("\x1b");  // dropped while the notice shows
  ASSERT_TRUE(term.wait_until([&] { return term.bells() == 1; }));
  term.resize(25, 80);
  wait_painted(term);
  const std::size_t before_growing = term.output().size();
  term.resize(30, 100);
  // Repainted whole: the terminal may have kept or lost the old picture.
  ASSERT_TRUE(term.wait_until([&] { return term.output().size() > before_growing + 2000; }));
  wait_painted(term);
  for (int y = 1; y <= 30; ++y) {
    for (int x = (y <= 25 ? 81 : 1); x <= 100; ++x) ASSERT_EQ(term.glyph(x, y), U' ') << x << "," << y;
  }
  term.resize(20, 60);
  ASSERT_TRUE(term.wait_until([&] { return term.text(1, 1, 20) == notice.substr(0, 20); })) << term.dump();
  term.resize(25, 80);
  wait_painted(term);
  EXPECT_FALSE(term.wait_exit(0).has_value());  // the Escape typed over the notice did nothing
  term.type("\x1b");
  std::optional<int> status = term.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  expect_handed_back(term);
}

TEST_F(YoresetTerminalTest, TerminalThatCannotMoveTheCursorIsRefused) {
  PtyTerminal term;
  start(term, "dumb");
  std::optional<int> status = term.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  EXPECT_NE(term.output().find("The terminal \"dumb\" cannot move the cursor, which YORESET needs."), std::string::npos)
      << term.output();
  EXPECT_TRUE(term.modes_restored());
}

TEST(YoresetProgramTest, MissingArgumentGivesTheSyntaxAndStatus1) {
  for (const std::vector<std::string>& argv : {std::vector<std::string>{YORESET_BINARY},
                                               std::vector<std::string>{YORESET_BINARY, ""}}) {
    ProgramResult r = run_program(argv, {".", {"TERM=xterm-256color"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kNoConfigFileMessage);
    EXPECT_EQ(r.err, "");
  }
}

TEST(YoresetProgramTest, WithoutATerminalItSaysSoAndStatus1) {
  ProgramResult r = run_program({YORESET_BINARY, "BBS.CFG"}, {".", {"TERM=xterm-256color"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "YORESET needs a terminal: standard input and standard output must both be one.\n");
}

}  // namespace
}  // namespace yy
