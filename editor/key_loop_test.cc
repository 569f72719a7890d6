#include "editor/key_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "base/fixed_field.h"
#include "editor/yoreset.h"
#include "tests/expected_screen.h"
#include "tests/file_bytes.h"
#include "tests/key_loop_fixture.h"
#include "tests/scripted_keyboard.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

using enum PlacementMode;
using enum ScreenStyle;

namespace fs = std::filesystem;

const char kCreateText[] = "CREATE new .ANS/.ASC file(s) using the names specified in 3 & 4.";
const char kAppendText[] = "APPEND ouput to the end of .ANS/.ASC file(s) specified in 3 & 4.";
const char kInsertText[] = "INSERT ouput before the .ANS/.ASC file(s) specified in 3 & 4.   ";
const char kSimpleText[] = "Generate SIMPLE .ANS/.ASC output screens.";
const char kComplexText[] = "Generate COMPLEX .ANS/.ASC output screens.";

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// `n` cells from (x, y) all hold `attr`.
bool attrs_are(const ConsoleModel& s, int x, int y, int n, std::uint8_t attr) {
  for (int i = 0; i < n; ++i) {
    if (s.attr_at(x + i, y) != attr) return false;
  }
  return true;
}

// The cells of row `y` from column `x` as `expected` has them.
std::string expected_text(const ExpectedScreen& expected, int x, int y, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(expected(x + i, y).ch);
  return s;
}

// At a key read outside line input: cursor hidden, status line blank.
void expect_waiting(const ConsoleModel& s) {
  EXPECT_FALSE(s.cursor_shown());
  EXPECT_EQ(screen_text(s, 4, 5, 74), std::string(74, ' '));
  EXPECT_TRUE(attrs_are(s, 4, 5, 74, 0x1A));
}

// One run of the editor: its screen painted as at start-up, then the key
// loop on scripted keys; the screen as it stood at each key read is kept.
class Session {
 public:
  explicit Session(const std::vector<int>& keys) : keys_(keys) {
    keys_.on_read([this](const ConsoleModel& screen) { seen_.push_back(screen); });
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Status run(const std::string& file) {
    paint_editor_screen(console_);
    StringBuffer stringbuffer;
    blankstatus(console_, stringbuffer);
    Status s = handle_user_input(file, console_);
    EXPECT_TRUE(keys_.used_up());
    return s;
  }

  const ConsoleModel& console() const { return console_; }
  // The screen before key `i` (0-based) was read.
  const ConsoleModel& seen(std::size_t i) const { return seen_.at(i); }
  std::size_t reads() const { return seen_.size(); }
  const std::vector<std::string>& events() const { return keys_.events(); }

 private:
  ScriptedKeyboard keys_;
  ConsoleModel console_{&keys_};
  std::vector<ConsoleModel> seen_;
};

TEST_F(KeyLoopTest, ShowsTheValuesOfTheFileInTheirFields) {
  configrecord odd{};
  // Control bytes each in their own column, without ringing or moving.
  set_field_text(odd.clrscrn_code, "\x07\x0a\x0d\x08\x1b");
  set_field_text(odd.footer_code, "|PAUSE|");
  set_field_text(odd.ansi_path, "/srv/bbs/HISTORY.ANS");
  set_field_text(odd.ascii_path, "/srv/bbs/HISTORY.ASC");
  odd.quote_location = kInsert;
  odd.fancy_output = kComplex;
  // Texts made by other means without a terminator, modes outside the steps.
  configrecord full{};
  full.clrscrn_code.fill('C');
  full.footer_code.fill('F');
  full.ansi_path.fill('N');
  full.ascii_path.fill('S');
  full.quote_location = static_cast<PlacementMode>(3);
  full.fancy_output = static_cast<ScreenStyle>(-1);

  struct Shown {
    int x, y;
    std::string text;
    std::uint8_t attr;
  };
  struct Case {
    const char* what;
    std::optional<configrecord> file;
    std::vector<Shown> shown;
  } cases[] = {
      {"missing file: the defaults",
       std::nullopt,
       {{30, 8, "\x1b[2J    ", 0x0A},
        {30, 10, "%PA     ", 0x0A},
        {10, 13, "FILENAME.ANS" + std::string(56, ' '), 0x0A},
        {10, 16, "FILENAME.ASC" + std::string(56, ' '), 0x0A},
        {10, 18, kCreateText, 0x1E},
        {10, 20, std::string(kSimpleText) + " ", 0x1E}}},
      {"control bytes and the other modes",
       odd,
       {{30, 8, "\x07\x0a\x0d\x08\x1b   ", 0x0A},
        {30, 10, "|PAUSE| ", 0x0A},
        {10, 13, "/srv/bbs/HISTORY.ANS", 0x0A},
        {10, 16, "/srv/bbs/HISTORY.ASC", 0x0A},
        {10, 18, kInsertText, 0x1E},
        {10, 20, kComplexText, 0x1E}}},
      {"texts without a terminator show the longest the field holds; unknown modes show nothing",
       full,
       {{29, 8, " CCCCCCCCC", 0x0A},
        {39, 8, "]", 0x1A},
        {30, 10, "FFFFFFFFF", 0x0A},
        {39, 10, "]", 0x1A},
        {10, 13, std::string(69, 'N'), 0x0A},  // the last on the bracket
        {79, 13, "\xb3", 0x19},
        {10, 16, std::string(69, 'S'), 0x0A},
        {79, 16, "\xb3", 0x19},
        {10, 18, std::string(64, ' '), 0x10},
        {10, 20, std::string(38, ' '), 0x10},
        {48, 20, "]", 0x1A}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string file = dir.path() + "/BBS.CFG";
    if (c.file) write_bytes(file, bytes_of(*c.file));
    Session session({kEsc, 'n'});
    ASSERT_TRUE(session.run(file).ok());
    const ConsoleModel& first = session.seen(0);
    expect_waiting(first);
    for (const Shown& s : c.shown) {
      const int n = static_cast<int>(s.text.size());
      EXPECT_EQ(screen_text(first, s.x, s.y, n), s.text) << s.x << "," << s.y;
      EXPECT_TRUE(attrs_are(first, s.x, s.y, n, s.attr)) << s.x << "," << s.y;
    }
    EXPECT_EQ(session.events(), std::vector<std::string>{"wait 100 tone 1200"});  // the prompt's tone, no bell
    EXPECT_EQ(fs::exists(file), c.file.has_value());
  }
}

TEST_F(KeyLoopTest, EachTextFieldIsEditedInPlaceAndSaved) {
  const std::string path68 = "/srv/bbs/" + std::string(55, 'p') + ".ANS";
  ASSERT_EQ(path68.size(), 68u);
  struct Case {
    const char* what;
    int key;
    std::vector<int> typed;  // up to Enter
    int field;               // 0-3: clrscrn_code, footer_code, ansi_path, ascii_path
    std::string stored;
    std::string status;  // the status line while the line is read
  } cases[] = {
      {"an escape sequence into the clear-screen code", '1', std::vector<int>{kEsc} + keys_of("[0m"), 0, "\x1b[0m",
       "Currently: \x1b[2J"},
      {"footer code, Backspace and left arrow erase", '2',
       keys_of("%PX\bAUSQ") + std::vector<int>{0, 75} + keys_of("E"), 1, "%PAUSE", "Current Setting : %PA"},
      {"Enter on an empty line empties the footer", '2', {}, 1, "", "Current Setting : %PA"},
      {"ANSI path", '3', keys_of("/srv/bbs/HISTORY.ANS"), 2, "/srv/bbs/HISTORY.ANS", "Current Setting : FILENAME.ANS"},
      {"ASCII path", '4', keys_of("C:\\BBS\\HIST.ASC"), 3, "C:\\BBS\\HIST.ASC", "Current Setting : FILENAME.ASC"},
      {"a path of 70 keeps the first 68", '3', keys_of(path68 + "xy"), 2, path68, "Current Setting : FILENAME.ANS"},
      {"a code of 10 keeps the first 8", '1', keys_of("ABCDEFGHIJ"), 0, "ABCDEFGH", "Currently: \x1b[2J"},
      {"other extended keys are ignored", '4', std::vector<int>{0, 71, 'a', 0, 77, 'b'}, 3, "ab",
       "Current Setting : FILENAME.ASC"},
  };
  struct Place {
    int x, y, width;
  };
  const Place places[4] = {{30, 8, 8}, {30, 10, 8}, {10, 13, 68}, {10, 16, 68}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string file = dir.path() + "/BBS.CFG";
    Session session(std::vector<int>{c.key} + c.typed + std::vector<int>{kEnter, kEsc, 'y'});
    ASSERT_TRUE(session.run(file).ok());

    const Place& at = places[c.field];
    // Reading the line: the old value on the status line, the field wiped, the cursor on it.
    const ConsoleModel& reading = session.seen(1);
    EXPECT_EQ(screen_text(reading, 4, 5, 74), c.status + std::string(74 - c.status.size(), ' '));
    EXPECT_TRUE(attrs_are(reading, 4, 5, 74, 0x1A));
    EXPECT_TRUE(reading.cursor_shown());
    EXPECT_EQ(reading.wherex(), at.x);
    EXPECT_EQ(reading.wherey(), at.y);
    EXPECT_EQ(screen_text(reading, at.x, at.y, at.width), std::string(at.width, ' '));
    EXPECT_TRUE(attrs_are(reading, at.x, at.y, at.width, 0x0A));
    // Back to waiting, the entry shown where it was typed.
    const ConsoleModel& after = session.seen(session.reads() - 2);
    expect_waiting(after);
    const std::string shown = c.stored + std::string(static_cast<std::size_t>(at.width) - c.stored.size(), ' ');
    EXPECT_EQ(screen_text(after, at.x, at.y, at.width), shown);
    EXPECT_TRUE(attrs_are(after, at.x, at.y, at.width, 0x0A));
    EXPECT_EQ(after.char_at(at.x + at.width + (c.field < 2 ? 1 : 0), at.y), ']');

    // The file holds the defaults with just this text changed, bytes after
    // its terminator as they were.
    configrecord want = default_config();
    std::span<char> fields[4] = {want.clrscrn_code, want.footer_code, want.ansi_path, want.ascii_path};
    set_field_text(fields[c.field], c.stored);
    EXPECT_EQ(slurp(file), bytes_of(want));
  }
}

TEST_F(KeyLoopTest, ValuesAtFullLengthShowWholeAndEditingWipesThem) {
  const std::string path69 = "/srv/bbs/" + std::string(56, 'p') + ".ANS";
  ASSERT_EQ(path69.size(), 69u);
  configrecord r = default_config();
  set_field_text(r.clrscrn_code, "\x1b[0;40;1m");
  set_field_text(r.ansi_path, path69);
  write_bytes(cfg(), bytes_of(r));
  Session session(keys_of("1x\r3y\r") + std::vector<int>{kEsc, 'n'});
  ASSERT_TRUE(session.run(cfg()).ok());
  const ConsoleModel& first = session.seen(0);
  EXPECT_EQ(screen_text(first, 30, 8, 10), "\x1b[0;40;1m]");
  EXPECT_EQ(screen_text(first, 10, 13, 70), path69 + "\xb3");
  EXPECT_TRUE(attrs_are(first, 10, 13, 69, 0x0A));
  // Each edit wipes the whole old value; the path's bracket comes back.
  const ConsoleModel& code_read = session.seen(1);
  EXPECT_EQ(screen_text(code_read, 30, 8, 10), std::string(9, ' ') + "]");
  const ConsoleModel& path_read = session.seen(4);
  EXPECT_EQ(screen_text(path_read, 10, 13, 70), std::string(68, ' ') + "]\xb3");
  EXPECT_EQ(path_read.attr_at(78, 13), 0x1A);
  const ConsoleModel& done = session.console();
  EXPECT_EQ(screen_text(done, 30, 8, 10), "x" + std::string(8, ' ') + "]");
  EXPECT_EQ(screen_text(done, 10, 13, 69), "y" + std::string(67, ' ') + "]");
}

TEST_F(KeyLoopTest, StatusTextsStopAtTheEndOfTheStatusLine) {
  const std::string path68 = "/srv/bbs/" + std::string(55, 'q') + ".ANS";
  configrecord r = default_config();
  set_field_text(r.ansi_path, path68);
  set_field_text(r.clrscrn_code, "A\nB\rC\a");
  write_bytes(cfg(), bytes_of(r));
  Session session(keys_of("3x\r1y\r") + std::vector<int>{kEsc, 'n'});
  ASSERT_TRUE(session.run(cfg()).ok());
  const ExpectedScreen painted;
  auto expect_frame_intact = [&painted](const ConsoleModel& s) {
    EXPECT_EQ(s.char_at(78, 5), ' ');
    EXPECT_EQ(s.attr_at(78, 5), 0x10);
    EXPECT_EQ(screen_text(s, 79, 5, 1), "\xb3");
    EXPECT_EQ(screen_text(s, 1, 6, 80), expected_text(painted, 1, 6, 80));
  };
  // Reads: 0 key 3, 1-2 its line, 3 key 1, 4-5 its line.
  ASSERT_EQ(session.reads(), 8u);
  EXPECT_EQ(screen_text(session.seen(1), 4, 5, 74), ("Current Setting : " + path68).substr(0, 74));
  expect_frame_intact(session.seen(1));
  EXPECT_EQ(screen_text(session.seen(4), 4, 5, 74), "Currently: A\nB\rC\a" + std::string(57, ' '));
  expect_frame_intact(session.seen(4));
  EXPECT_EQ(session.events(), std::vector<std::string>{"wait 100 tone 1200"});  // no bell from the code's byte 7
}

TEST_F(KeyLoopTest, ModesStepThroughTheirValues) {
  auto quote_text = [](int v) -> std::optional<std::string> {
    if (v == 0) return kCreateText;
    if (v == 1) return kAppendText;
    if (v == 2) return kInsertText;
    return std::nullopt;
  };
  auto fancy_text = [](int v) -> std::optional<std::string> {
    if (v == 0) return kSimpleText;
    if (v == 1) return kComplexText;
    return std::nullopt;
  };
  struct Case {
    int key;
    std::int8_t start;
    std::vector<int> values;  // after each press
  } cases[] = {
      {'5', 0, {1, 2, 0}},
      {'6', 0, {1, 0}},
      // From a file made by other means: above the last step gives 0, a
      // negative value the next higher one, and an unknown value no text.
      {'5', 3, {0}},
      {'5', 127, {0}},
      {'5', -1, {0}},
      {'5', -128, {-127, -126}},
      {'6', 2, {0}},
      {'6', -3, {-2, -1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " from " + std::to_string(c.start));
    TempDir dir;
    const std::string file = dir.path() + "/BBS.CFG";
    configrecord r = default_config();
    // The mode byte itself, stepped whichever field it is.
    auto set_mode = [&r, &c](int v) {
      if (c.key == '5') {
        r.quote_location = static_cast<PlacementMode>(v);
      } else {
        r.fancy_output = static_cast<ScreenStyle>(v);
      }
    };
    set_mode(c.start);
    write_bytes(file, bytes_of(r));
    std::vector<int> presses(c.values.size(), c.key);
    Session session(presses + std::vector<int>{kEsc, 'Y'});
    ASSERT_TRUE(session.run(file).ok());

    const int y = c.key == '5' ? 18 : 20;
    auto text_for = c.key == '5' ? quote_text : fancy_text;
    for (std::size_t i = 0; i <= c.values.size(); ++i) {
      const ConsoleModel& s = session.seen(i);  // before press i + 1
      expect_waiting(s);
      const int value = i == 0 ? c.start : c.values[i - 1];
      if (std::optional<std::string> text = text_for(value)) {
        EXPECT_EQ(screen_text(s, 10, y, 64), *text + std::string(64 - text->size(), ' ')) << i;
        EXPECT_TRUE(attrs_are(s, 10, y, static_cast<int>(text->size()), 0x1E)) << i;
      } else {
        // Nothing written: the row stays as it was.
        EXPECT_EQ(screen_text(s, 10, y, 64), screen_text(session.seen(i == 0 ? 0 : i - 1), 10, y, 64)) << i;
        if (i == 0) {
          EXPECT_EQ(screen_text(s, 10, y, 64), expected_text(ExpectedScreen(), 10, y, 64));
        }
      }
    }
    set_mode(c.values.back());
    EXPECT_EQ(slurp(file), bytes_of(r));
  }
}

TEST_F(KeyLoopTest, AltNOpensFieldOneAndOtherKeysDoNothing) {
  // F1, Up, Del, Alt+X and letters lead nowhere; Alt+N is 0 then 49, "1".
  const std::vector<int> keys = std::vector<int>{0, 59, 0, 72, 0, 83, 0, 45} + keys_of("xQ7 ") +
                                std::vector<int>{0, 49} + keys_of("ab\r") + std::vector<int>{kEsc, 'y'};
  Session session(keys);
  ASSERT_TRUE(session.run(cfg()).ok());
  configrecord want = default_config();
  set_field_text(want.clrscrn_code, "ab");
  EXPECT_EQ(slurp(cfg()), bytes_of(want));
  for (std::size_t i = 0; i < 14; ++i) expect_waiting(session.seen(i));
  EXPECT_TRUE(session.seen(14).cursor_shown());  // reading field 1 after the 49
  EXPECT_EQ(session.seen(14).wherex(), 30);
}

TEST_F(KeyLoopTest, PastedBytesGoOnlyIntoAnOpenField) {
  // A paste while waiting ("3", "5") and at the save prompt ("y") is no key;
  // in field 1 it is stored, its Escape included, up to the capacity.
  const std::vector<int> keys = pasted_keys("35") + keys_of("1") + pasted_keys("\x1b[2J\x1b[0;1mXY") + keys_of("\r") +
                                std::vector<int>{kEsc} + pasted_keys("y") + std::vector<int>{'y'};
  Session session(keys);
  ASSERT_TRUE(session.run(cfg()).ok());
  configrecord want = default_config();
  set_field_text(want.clrscrn_code, "\x1b[2J\x1b[0;");
  EXPECT_EQ(slurp(cfg()), bytes_of(want));
  expect_waiting(session.seen(2));  // the pasted "3" and "5" did nothing
  EXPECT_EQ(screen_text(session.seen(2), 10, 18, 6), "CREATE");
}

TEST_F(KeyLoopTest, EscapeAsksAndOnlyYesWrites) {
  const std::string old = bytes_of(default_config()).substr(0, 40);  // a short file
  for (int answer : std::vector<int>{'n', 'N', kEsc, kEnter, 'x', 'y', 'Y'}) {
    SCOPED_TRACE(answer);
    for (bool existing : {false, true}) {
      TempDir dir;
      const std::string file = dir.path() + "/BBS.CFG";
      if (existing) write_bytes(file, old);
      Session session(keys_of("5") + keys_of("1zz\r") + std::vector<int>{kEsc, answer});
      ASSERT_TRUE(session.run(file).ok());
      const ConsoleModel& prompt = session.seen(session.reads() - 1);
      EXPECT_EQ(screen_text(prompt, 4, 5, 74), "Save File Before Exit (Y/N) ?" + std::string(45, ' '));
      EXPECT_TRUE(attrs_are(prompt, 4, 5, 29, 0x9E));  // blinking yellow on blue
      EXPECT_TRUE(attrs_are(prompt, 33, 5, 45, 0x1A));
      EXPECT_FALSE(prompt.cursor_shown());
      // The prompt's tone; a save also shows its "Writing..." notice once.
      const bool saves = answer == 'y' || answer == 'Y';
      const std::vector<std::string> want_events = saves ? std::vector<std::string>{"wait 100 tone 1200", "present"}
                                                         : std::vector<std::string>{"wait 100 tone 1200"};
      EXPECT_EQ(session.events(), want_events);
      // Left with the status line blank.
      EXPECT_EQ(screen_text(session.console(), 4, 5, 74), std::string(74, ' '));

      if (saves) {
        // The short file's bytes over a zero record, then the two changes: all 162 bytes.
        configrecord want = decode_config(std::span(reinterpret_cast<const std::uint8_t*>(old.data()), old.size()));
        if (!existing) want = default_config();
        set_field_text(want.clrscrn_code, "zz");
        want.quote_location = kAppend;
        EXPECT_EQ(slurp(file), bytes_of(want));
      } else if (existing) {
        EXPECT_EQ(slurp(file), old);
      } else {
        EXPECT_FALSE(fs::exists(file));
      }
    }
  }
}

TEST_F(KeyLoopTest, SavingKeepsEveryByteOfTheFile) {
  // Bytes after the terminators carry no meaning but go back as they came.
  std::string raw(162, '\0');
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<char>(0x41 + i % 26);
  raw[3] = raw[14] = raw[40] = raw[100] = '\0';
  raw[160] = static_cast<char>(-7);
  raw[161] = 9;
  write_bytes(cfg(), raw + "tail beyond the record");
  Session session({kEsc, 'y'});
  ASSERT_TRUE(session.run(cfg()).ok());
  EXPECT_EQ(slurp(cfg()), raw);
}

}  // namespace
}  // namespace yy
