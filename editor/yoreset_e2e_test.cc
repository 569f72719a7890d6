// The real yoreset program in a pseudo-terminal, its screen read back
// through a terminal emulator.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "base/cp437.h"
#include "base/fixed_field.h"
#include "base/version.h"
#include "editor/messages.h"
#include "editor/yoreset.h"
#include "formats/config_argument.h"
#include "formats/config_record.h"
#include "terminal/terminal_colors.h"
#include "tests/expected_screen.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
#include "tests/other_user.h"
#include "tests/pty_terminal.h"
#include "tests/run_program.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

using enum PlacementMode;
using enum ScreenStyle;

namespace fs = std::filesystem;

const char kSavePrompt[] = "Save File Before Exit (Y/N) ?";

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
  if (!utf8 && ch == 0x1B) glyph = U'<';                       // the arrow as ncurses' ASCII for it
  const int fg = attr & 0x0F;
  if (colours == Colours::kSixteen) return {glyph, terminal_color(fg), terminal_color((attr >> 4) & 7), false, false};
  return {glyph, terminal_color(fg & 7), terminal_color((attr >> 4) & 7), (fg & 8) != 0, false};
}

// Where the terminal's top-left 80 x `rows` differs from the editor's
// screen with the defaults shown; empty when it does not.
std::string screen_differences(const PtyTerminal& term, Colours colours, bool utf8 = true, int rows = 25) {
  static const ExpectedScreen expected = screen_with_defaults();
  std::ostringstream out;
  int shown = 0;
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= 80; ++x) {
      const Shown want = expected_cell(expected, x, y, colours, utf8);
      const VTermScreenCell got = term.cell(x, y);
      const char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
      // A blank's foreground cannot be seen, nor the bold that brightens it;
      // ncurses 6.5 erases a run of blanks with the background alone.
      const bool fg_ok = want.glyph == U' ' || color_index(got.fg) == want.fg;
      const bool bold_ok = want.glyph == U' ' || bool(got.attrs.bold) == want.bold;
      if (glyph != want.glyph || !fg_ok || color_index(got.bg) != want.bg || !bold_ok ||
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

std::vector<std::string> program_env(const std::string& type = "xterm-256color",
                                     const std::string& locale = "C.UTF-8") {
  // The sanitizer leaves the faults to the program, whose handing back of
  // the terminal on them is tested, and to their default action.
  return {"TERM=" + type, "LC_ALL=" + locale,
          "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0"};
}

// Becomes yoreset on `file`, as the body of a job that PtyTerminal starts.
int exec_yoreset(const std::string& file) { return exec_program({YORESET_BINARY, file}, program_env()); }

class YoresetTerminalTest : public ::testing::Test {
 protected:
  void start(PtyTerminal& term, const std::string& type = "xterm-256color", const std::string& locale = "C.UTF-8") {
    ASSERT_TRUE(term.ok());
    ASSERT_GT(term.start_program({YORESET_BINARY, dir_.path() + "/BBS.CFG"}, program_env(type, locale)), 0);
  }
  void wait_painted(PtyTerminal& term, Colours colours = Colours::kSixteen, bool utf8 = true, int rows = 25) {
    ASSERT_TRUE(term.wait_until([&] { return screen_differences(term, colours, utf8, rows).empty(); }))
        << screen_differences(term, colours, utf8, rows) << term.dump();
  }
  // Escape, and No once the save prompt shows.
  void leave_without_saving(PtyTerminal& term) {
    term.type("\x1b");
    ASSERT_TRUE(term.wait_until([&] { return term.text(4, 5, 29) == kSavePrompt; })) << term.dump();
    term.type("n");
  }
  // The terminal is as it was before the program started.
  void expect_handed_back(const PtyTerminal& term) {
    EXPECT_TRUE(term.modes_restored());
    EXPECT_TRUE(term.cursor_visible());
    EXPECT_FALSE(term.alt_screen());
    EXPECT_TRUE(term.pen_is_plain());
  }
  // The program ends with exit status `exit_status`, or by `signal` when that
  // is not 0, and hands the terminal back as it was.
  void expect_ends(PtyTerminal& term, int exit_status = 0, int signal = 0) {
    std::optional<int> status = term.wait_exit();
    ASSERT_TRUE(status.has_value()) << "the editor did not end\n" << term.dump();
    if (signal == 0) {
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == exit_status) << *status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << *status;
    }
    expect_handed_back(term);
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
  // Keys before Escape change nothing; an arrow's sequence and Alt+X are not an Escape.
  term.type("x");
  term.type("\x1b[A");
  term.type("\x1bx");
  term.type("\x1b");
  ASSERT_TRUE(term.wait_until([&] { return term.text(4, 5, 29) == kSavePrompt; })) << term.dump();
  EXPECT_TRUE(term.cell(4, 5).attrs.blink);
  ASSERT_TRUE(term.wait_until([&] { return term.bells() == 1; }));  // the prompt's tone
  const std::size_t before = term.output().size();
  term.type("n");
  std::optional<int> status = term.wait_exit();
  ASSERT_TRUE(status.has_value()) << term.dump();
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_GT(term.output().size(), before);
  expect_handed_back(term);
  EXPECT_EQ(term.bells(), 1);
  EXPECT_FALSE(fs::exists(dir_.path() + "/BBS.CFG"));
}

TEST_F(YoresetTerminalTest, EightColourTerminalShowsBrightColoursAsBold) {
  PtyTerminal term;
  start(term, "xterm");
  wait_painted(term, Colours::kEightWithBold);
  leave_without_saving(term);
  expect_ends(term);
}

TEST_F(YoresetTerminalTest, LinuxConsoleKeepsTheFinalBlankYellowScreen) {
  // The Linux console has no alternate screen: what the editor leaves shows.
  PtyTerminal term;
  start(term, "linux");
  wait_painted(term, Colours::kEightWithBold);
  leave_without_saving(term);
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
  leave_without_saving(term);
  ASSERT_TRUE(term.wait_exit().has_value());
  for (unsigned char c : term.output()) ASSERT_LT(c, 0x80);
  expect_handed_back(term);
}

// Every signal whose default action ends the program hands the terminal
// back, and then ends it so. A signal ignored when the editor starts, by
// whoever starts it (nohup) or by the editor itself (SIGXFSZ, so that a
// save past the file-size limit fails with its message), ends nothing.
TEST_F(YoresetTerminalTest, EveryWayOutHandsTheTerminalBack) {
  auto send = [](int sig) { return [sig](PtyTerminal& t) { ::kill(t.pid(), sig); }; };
  struct Case {
    std::string what;
    std::function<void(PtyTerminal&)> leave;
    int signal;       // 0: a normal exit with status 0
    int ignored = 0;  // ignored when the editor starts
  };
  std::vector<Case> cases = {
      {"Escape", [this](PtyTerminal& t) { leave_without_saving(t); }, 0},
      {"Ctrl-C", [](PtyTerminal& t) { t.type("\x03"); }, SIGINT},
      {"Ctrl-\\", [](PtyTerminal& t) { t.type("\x1c"); }, SIGQUIT},
      {"SIGTERM", send(SIGTERM), SIGTERM},
      {"SIGHUP", send(SIGHUP), SIGHUP},
      {"SIGUSR1", send(SIGUSR1), SIGUSR1},
      {"SIGUSR2", send(SIGUSR2), SIGUSR2},
      {"SIGPIPE", send(SIGPIPE), SIGPIPE},
      {"SIGALRM", send(SIGALRM), SIGALRM},
      {"SIGXCPU", send(SIGXCPU), SIGXCPU},
      {"SIGVTALRM", send(SIGVTALRM), SIGVTALRM},
      {"SIGPROF", send(SIGPROF), SIGPROF},
      {"SIGIO", send(SIGIO), SIGIO},
      {"SIGPWR", send(SIGPWR), SIGPWR},
      {"SIGSTKFLT", send(SIGSTKFLT), SIGSTKFLT},
      // Faults: no safe point comes after them, the terminal is handed back at once.
      {"SIGABRT", send(SIGABRT), SIGABRT},
      {"SIGSEGV", send(SIGSEGV), SIGSEGV},
      {"SIGBUS", send(SIGBUS), SIGBUS},
      {"SIGFPE", send(SIGFPE), SIGFPE},
      {"SIGILL", send(SIGILL), SIGILL},
      {"SIGTRAP", send(SIGTRAP), SIGTRAP},
      {"SIGSYS", send(SIGSYS), SIGSYS},
      {"SIGXFSZ, which the editor ignores",
       [this](PtyTerminal& t) {
         ::kill(t.pid(), SIGXFSZ);
         leave_without_saving(t);
       },
       0},
      {"SIGHUP under nohup",
       [this](PtyTerminal& t) {
         ::kill(t.pid(), SIGHUP);
         leave_without_saving(t);
       },
       0, SIGHUP},
  };
  // An emulator (qemu-user) numbers the real-time signals for the program
  // otherwise than this machine does, and keeps some for itself.
  if (emulator_command().empty()) {
    cases.push_back({"SIGRTMIN", send(SIGRTMIN), SIGRTMIN});
    cases.push_back({"SIGRTMAX", send(SIGRTMAX), SIGRTMAX});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyTerminal term;
    ASSERT_TRUE(term.ok());
    const std::string config = dir_.path() + "/BBS.CFG";
    ASSERT_GT(term.start([&c, &config] {
      if (c.ignored != 0) ::signal(c.ignored, SIG_IGN);
      return exec_yoreset(config);
    }),
              0);
    wait_painted(term);
    ASSERT_FALSE(term.modes_restored());
    c.leave(term);
    expect_ends(term, 0, c.signal);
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
  leave_without_saving(term);
  expect_ends(term);
}

TEST_F(YoresetTerminalTest, At80x24RowsOneTo24ShowAndTheEditorWorksFully) {
  PtyTerminal term(24, 80);
  start(term);
  wait_painted(term, Colours::kSixteen, true, 24);
  EXPECT_EQ(term.text(4, 24, 10), "ESC - Exit");
  term.type("1");
  ASSERT_TRUE(term.wait_until([&] { return term.cursor_visible() && term.text(4, 5, 15) == "Currently: \u2190[2J"; }))
      << term.dump();
  term.type("ab\r");
  ASSERT_TRUE(term.wait_until([&] { return term.text(28, 8, 12) == "[ ab       ]" && !term.cursor_visible(); }))
      << term.dump();
  term.type("\x1b");
  ASSERT_TRUE(term.wait_until([&] { return term.text(4, 5, 29) == kSavePrompt; })) << term.dump();
  term.type("y");
  expect_ends(term);
  configrecord want = default_config();
  set_field_text(want.clrscrn_code, "ab");
  const ConfigBytes raw = encode_config(want);
  EXPECT_EQ(slurp(dir_.path() + "/BBS.CFG"), std::string(raw.begin(), raw.end()));
}

TEST_F(YoresetTerminalTest, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  PtyTerminal term(23, 80);
  start(term);
  const std::string notice = "Please enlarge the terminal to at least 80 columns and 24 rows (now 80x23).";
  ASSERT_TRUE(term.wait_until([&] { return term.text(1, 1, int(notice.size())) == notice; })) << term.dump();
  term.type("\x1b");  // dropped while the notice shows
  ASSERT_TRUE(term.wait_until([&] { return term.bells() == 1; }));
  term.resize(24, 80);
  wait_painted(term, Colours::kSixteen, true, 24);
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
  // Narrower terminals get shorter words, never without the size needed.
  term.resize(20, 60);
  const std::string shorter = "Please enlarge the terminal to 80x24 (now 60x20).";
  ASSERT_TRUE(term.wait_until([&] { return term.text(1, 1, int(shorter.size())) == shorter; })) << term.dump();
  term.resize(20, 40);
  const std::string shortest = "Enlarge to 80x24 (now 40x20).";
  ASSERT_TRUE(term.wait_until([&] { return term.text(1, 1, 40) == shortest + std::string(40 - shortest.size(), ' '); }))
      << term.dump();
  term.resize(25, 80);
  wait_painted(term);
  EXPECT_FALSE(term.wait_exit(0).has_value());  // the Escape typed over the notice did nothing
  EXPECT_EQ(term.text(4, 5, 29), std::string(29, ' '));
  leave_without_saving(term);
  expect_ends(term);
}

TEST_F(YoresetTerminalTest, Cp437TerminalGetsTheHalfBlocksAsTheirBytes) {
  // TERM=ansi in a locale that is not UTF-8: the frames go out through the
  // line drawing as CP437 bytes, and the 24 half blocks of the key caps as
  // 0xDC and 0xDF, none as the shade 0xB1.
  PtyTerminal term;
  start(term, "ansi", "C");
  ASSERT_TRUE(term.wait_until([&] { return term.text(56, 24, 21) == "Help - Read The Book!"; })) << term.dump();
  ASSERT_TRUE(term.wait_until([&] {
    const std::string& out = term.output();
    return std::count(out.begin(), out.end(), '\xdc') + std::count(out.begin(), out.end(), '\xdf') >= 24;
  }));
  const std::string first_paint = term.output();
  EXPECT_EQ(std::count(first_paint.begin(), first_paint.end(), '\xdc'), 6);
  EXPECT_EQ(std::count(first_paint.begin(), first_paint.end(), '\xdf'), 18);
  EXPECT_EQ(std::count(first_paint.begin(), first_paint.end(), '\xb1'), 0);
  // The frames' lines, however ncurses repeats them.
  EXPECT_GT(std::count(first_paint.begin(), first_paint.end(), '\xc4'), 0);
  EXPECT_GT(std::count(first_paint.begin(), first_paint.end(), '\xb3'), 0);
  leave_without_saving(term);
  expect_ends(term);
}

TEST_F(YoresetTerminalTest, TerminalTypesTerminfoLacksRunAsAStandIn) {
  // None of these is in terminfo on a minimal Debian; each paints and saves.
  for (const char* type : {"syncterm", "ansi-bbs", "xterm-kitty", "alacritty", "foot"}) {
    SCOPED_TRACE(type);
    TempDir dir;
    PtyTerminal term;
    ASSERT_TRUE(term.ok());
    ASSERT_GT(term.start_program({YORESET_BINARY, dir.path() + "/BBS.CFG"}, program_env(type)), 0);
    ASSERT_TRUE(term.wait_until([&] { return term.text(56, 24, 21) == "Help - Read The Book!"; })) << term.dump();
    EXPECT_EQ(term.text(4, 2, 21), "Yesteryearologia v1.1");
    term.type("\x1b");
    ASSERT_TRUE(term.wait_until([&] { return term.text(4, 5, 29) == kSavePrompt; })) << term.dump();
    term.type("y");
    expect_ends(term);
    EXPECT_EQ(fs::file_size(dir.path() + "/BBS.CFG"), 162u);
  }
}

TEST_F(YoresetTerminalTest, TerminalThatCannotMoveTheCursorIsRefused) {
  struct Case {
    const char* term;
    const char* message;
  } cases[] = {
      {"", "The terminal type is not set (TERM): YORESET needs a terminal that can move the cursor.\r\n"},
      {"no-such-terminal",
       "Unknown terminal type \"no-such-terminal\": YORESET needs a terminal that can move the cursor.\r\n"},
      {"dumb", "The terminal \"dumb\" cannot move the cursor, which YORESET needs.\r\n"},
      // Control bytes in the type are shown, never sent: this one would retitle the terminal.
      {"\x1b]2;owned\a",
       "Unknown terminal type \"^[]2;owned^G\": YORESET needs a terminal that can move the cursor.\r\n"},
  };
  for (const Case& c : cases) {
    PtyTerminal term;
    start(term, c.term);
    std::optional<int> status = term.wait_exit();
    ASSERT_TRUE(status.has_value()) << c.term;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << c.term << " " << *status;
    // The message and nothing else: no control sequence reaches such a terminal.
    EXPECT_EQ(term.output(), c.message) << c.term;
    EXPECT_TRUE(term.modes_restored()) << c.term;
  }
}

TEST_F(YoresetTerminalTest, TerminalReportingNoSizeIsTakenAtTheSizeTerminfoGives) {
  // xterm's terminfo says 80x24, as a serial VT100 or xterm is: rows 1 to
  // 24 show, and all 25 once the terminal reports them.
  PtyTerminal term;
  term.report_size(0, 0);
  start(term);
  wait_painted(term, Colours::kSixteen, true, 24);
  term.resize(25, 80);
  wait_painted(term);
  leave_without_saving(term);
  expect_ends(term);
}

TEST_F(YoresetTerminalTest, EditingSessionSavesAConfigurationTheGeneratorRunsWith) {
  PtyTerminal term;
  start(term);
  wait_painted(term);
  // An Escape typed by hand into a code: the keyboard's wait must run out
  // before the rest comes, or it would be a key sequence.
  term.type("1");
  ASSERT_TRUE(term.wait_until([&] { return term.cursor_visible() && term.text(30, 8, 4) == "    "; })) << term.dump();
  term.type("\x1b");
  ASSERT_TRUE(term.wait_until([&] { return term.text(30, 8, 1) == "←"; })) << term.dump();
  term.type("[2J\r");
  // The rest in one go: Backspace as the terminal sends it (127), two paths,
  // APPEND and COMPLEX.
  term.type("2@PX\177AUSE@\r3TODAY.ANS\r4TODAY.ASC\r56");
  ASSERT_TRUE(term.wait_until([&] { return term.text(10, 20, 16) == "Generate COMPLEX"; })) << term.dump();
  EXPECT_EQ(term.text(30, 8, 8), "←[2J    ");
  EXPECT_EQ(term.text(30, 10, 8), "@PAUSE@ ");
  EXPECT_EQ(term.text(10, 13, 10), "TODAY.ANS ");
  EXPECT_EQ(term.text(10, 16, 10), "TODAY.ASC ");
  EXPECT_EQ(term.text(10, 18, 6), "APPEND");
  EXPECT_FALSE(term.cursor_visible());
  term.type("\x1b");
  ASSERT_TRUE(term.wait_until([&] { return term.text(4, 5, 29) == kSavePrompt; })) << term.dump();
  term.type("y");
  expect_ends(term);

  // The defaults with all six values changed; bytes after a terminator as they were.
  configrecord want = default_config();
  set_field_text(want.clrscrn_code, "\x1b[2J");
  set_field_text(want.footer_code, "@PAUSE@");
  set_field_text(want.ansi_path, "TODAY.ANS");
  set_field_text(want.ascii_path, "TODAY.ASC");
  want.quote_location = kAppend;
  want.fancy_output = kComplex;
  const ConfigBytes raw = encode_config(want);
  ASSERT_EQ(slurp(dir_.path() + "/BBS.CFG"), std::string(raw.begin(), raw.end()));

  // The generator, with a database beside it whose one entry for the day
  // of the Moon landing is the landing.
  fs::copy_file(YOREGEN_BINARY, dir_.path() + "/yoregen");
  write_bytes(dir_.path() + "/YOREGEN.DBF",
              with_record(full_database(), day_index(7, 20),
                          history_entry(7, 20, "1969",
                                        "Apollo 11's Eagle landed on the Moon with Armstrong and Aldrin aboard.")));
  write_bytes(dir_.path() + "/TODAY.ASC", "Yesterday's bulletin\r\n");
  // The sanitizer options come from the test's own environment.
  ProgramResult r =
      run_program({"faketime", "2024-07-20 12:00:00", dir_.path() + "/yoregen", "BBS.CFG"}, {dir_.path(), {"TZ=UTC"}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("TODAY.ANS\nTODAY.ASC\n"), std::string::npos) << r.out;
  const std::string event = "55 years ago today, in 1969,\r\n";
  const std::string quotation = "Apollo 11's Eagle landed on the Moon with Armstrong and Aldrin aboard.";
  const std::string ansi = slurp(dir_.path() + "/TODAY.ANS");
  EXPECT_EQ(ansi.substr(0, 11), "\x1b[40m\x1b[2J\r\n");
  EXPECT_NE(ansi.find("Today's History Fact"), std::string::npos);  // the COMPLEX screen
  EXPECT_NE(ansi.find("\x1b[32m" + event + "\x1b[0;1m" + quotation + "\x1b[0m\r\n"), std::string::npos) << ansi;
  EXPECT_EQ(ansi.substr(ansi.size() - 9), "@PAUSE@\r\n");
  const std::string ascii = slurp(dir_.path() + "/TODAY.ASC");
  EXPECT_EQ(ascii.substr(0, 31), "Yesterday's bulletin\r\n\x1b[2J\r\n\xda\xc4\xc4");  // appended
  EXPECT_NE(ascii.find(event + quotation + "\r\n"), std::string::npos) << ascii;
  EXPECT_EQ(ascii.substr(ascii.size() - 9), "@PAUSE@\r\n");
}

TEST_F(YoresetTerminalTest, FailedSaveShowsItsMessageOnTheTerminalsOwnScreen) {
  ConfigBytes old_raw = encode_config(default_config());
  old_raw[161] = static_cast<std::uint8_t>(kComplex);
  const std::string old(old_raw.begin(), old_raw.end());
  struct Case {
    const char* what;
    std::string file;
    long max_file_size;  // -1: none
    std::string shown;   // the file's name as the message shows it
  } cases[] = {
      // Its name would clear the screen if printed raw.
      {"a folder that does not exist", dir_.path() + "/mi\x1b[2Jss/BBS.CFG", -1, dir_.path() + "/mi^[[2Jss/BBS.CFG"},
      {"the disk fills up", dir_.path() + "/BBS.CFG", 100, dir_.path() + "/BBS.CFG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(dir_.path() + "/BBS.CFG", old);
    PtyTerminal term;
    ASSERT_TRUE(term.ok());
    ASSERT_GT(term.start([&c] {
      if (c.max_file_size >= 0) {
        ::signal(SIGXFSZ, SIG_DFL);  // as in a shell after ulimit -f
        struct rlimit rl = {static_cast<rlim_t>(c.max_file_size), static_cast<rlim_t>(c.max_file_size)};
        ::setrlimit(RLIMIT_FSIZE, &rl);
      }
      return exec_yoreset(c.file);
    }),
              0);
    ASSERT_TRUE(term.wait_until([&] { return term.text(56, 24, 21) == "Help - Read The Book!"; })) << term.dump();
    term.type("5");
    ASSERT_TRUE(term.wait_until([&] { return term.text(10, 18, 6) == "APPEND"; })) << term.dump();
    term.type("\x1b");
    ASSERT_TRUE(term.wait_until([&] { return term.text(4, 5, 29) == kSavePrompt; })) << term.dump();
    term.type("y");
    expect_ends(term, 1);
    // Printed after the editor's screen is gone, so it stays to be read.
    const std::string message = "Error writing configuration file " + c.shown;
    bool shown = false;
    for (int y = 1; y < 25 && !shown; ++y) {
      shown = term.text(1, y, int(message.size())) == message && term.text(1, y + 1, 13) == "Terminating! ";
    }
    EXPECT_TRUE(shown) << term.dump();
    EXPECT_EQ(slurp(dir_.path() + "/BBS.CFG"), old);
    EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"BBS.CFG"});
  }
}

TEST_F(YoresetTerminalTest, ReadOnlyConfigurationIsRefusedAsAnyFailedSave) {
  YY_SKIP_UNLESS_ROOT();  // root writes a read-only file all the same
  const ConfigBytes raw = encode_config(default_config());
  const std::string old(raw.begin(), raw.end());
  const std::string file = dir_.path() + "/BBS.CFG";
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  write_bytes(file, old);
  ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  // The program beside the file: the other user may not reach the build's
  // own folder (a checkout under root's 0700 home).
  const std::string program = dir_.path() + "/yoreset";
  fs::copy_file(YORESET_BINARY, program);
  // The command, emulator and all, is made while this process may still
  // read its own program file, which tells whether the emulator is needed.
  const std::vector<std::string> command = program_command({program, file});
  PtyTerminal term;
  ASSERT_TRUE(term.ok());
  ASSERT_GT(term.start([&] {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) return 120;
    return exec_program(command, program_env());
  }),
            0);
  ASSERT_TRUE(term.wait_until([&] { return term.text(56, 24, 21) == "Help - Read The Book!"; })) << term.dump();
  term.type("6");
  ASSERT_TRUE(term.wait_until([&] { return term.text(10, 20, 16) == "Generate COMPLEX"; })) << term.dump();
  term.type("\x1b");
  ASSERT_TRUE(term.wait_until([&] { return term.text(4, 5, 29) == kSavePrompt; })) << term.dump();
  term.type("y");
  expect_ends(term, 1);
  const std::string message = "Error writing configuration file " + file;
  bool shown = false;
  for (int y = 1; y < 25 && !shown; ++y) {
    shown = term.text(1, y, int(message.size())) == message && term.text(1, y + 1, 13) == "Terminating! ";
  }
  EXPECT_TRUE(shown) << term.dump();
  EXPECT_EQ(slurp(file), old);
  EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"BBS.CFG", "yoreset"}));
}

TEST_F(YoresetTerminalTest, KeyboardThatClosesEndsTheEditorWithoutSaving) {
  // The keys come through a terminal of their own, whose far side goes away
  // as when the link drops; the screen stays on the test's terminal. A
  // feeder passes on what the test writes into a named pipe and closes that
  // terminal when the pipe closes.
  const std::string pipe_path = dir_.path() + "/keys";
  ASSERT_EQ(::mkfifo(pipe_path.c_str(), 0600), 0);
  const std::string config = dir_.path() + "/BBS.CFG";
  PtyTerminal term;
  ASSERT_TRUE(term.ok());
  ASSERT_GT(term.start([&] {
    int far_side = -1, near_side = -1;
    if (::openpty(&far_side, &near_side, nullptr, nullptr, nullptr) != 0) return 120;
    if (::fork() == 0) {
      ::close(near_side);
      int keys = ::open(pipe_path.c_str(), O_RDONLY);
      char buf[256];
      ssize_t n;
      while ((n = ::read(keys, buf, sizeof buf)) > 0) {
        if (::write(far_side, buf, static_cast<std::size_t>(n)) != n) break;
      }
      ::_exit(0);
    }
    ::close(far_side);
    ::dup2(near_side, 0);
    ::close(near_side);
    return exec_yoreset(config);
  }),
            0);
  int keys = -1;
  ASSERT_TRUE(term.wait_until([&] { return (keys = ::open(pipe_path.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
  wait_painted(term);
  auto send = [keys](std::string_view bytes) {
    ASSERT_EQ(::write(keys, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  };
  send("3abc\r");
  ASSERT_TRUE(term.wait_until([&] { return term.text(10, 13, 4) == "abc "; })) << term.dump();
  send("\x1b");
  ASSERT_TRUE(term.wait_until([&] { return term.text(4, 5, 29) == kSavePrompt; })) << term.dump();
  ::close(keys);
  expect_ends(term, 0, SIGHUP);
  EXPECT_FALSE(fs::exists(config));
}

TEST(YoresetProgramTest, MissingArgumentGivesTheSyntaxAndStatus1) {
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{YORESET_BINARY}, std::vector<std::string>{YORESET_BINARY, ""}}) {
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

// --help and --version need no terminal and only stand alone: "--help"
// with a word after it is a configuration file, which needs the terminal.
TEST(YoresetProgramTest, HelpAndVersionWithoutATerminal) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"--help"}, 0, yoreset_text::help_text(), ""},
      {{"--version"}, 0, "yoreset (Yesteryear) " + std::string(kVersion) + "\n", ""},
      {{"--help", "x"}, 1, "", "YORESET needs a terminal: standard input and standard output must both be one.\n"},
      {{"-h"}, 1, "", "YORESET needs a terminal: standard input and standard output must both be one.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {YORESET_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProgramResult r = run_program(argv, {".", {"TERM="}});
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
}

}  // namespace
}  // namespace yy
