#include "editor/yoreset.h"
#include "formats/config_argument.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/messages.h"
#include "tests/expected_screen.h"
#include "tests/help_text.h"
#include "tests/scripted_keyboard.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

// Each system's help fits the terminal and names the file and the manual,
// though only its own build prints it.
TEST(YoresetTest, EachSystemsHelpFitsTheTerminal) {
  EXPECT_TRUE(
      is_help_text(yoreset_text::help_text(false), {"CONFIG.CFG", "--help", "--version", "TERM", "man yoreset"}));
  EXPECT_TRUE(is_help_text(yoreset_text::help_text(true),
                           {"CONFIG.CFG", "--help", "--version", "console window", "YORESET.TXT"}));
}

TEST(YoresetTest, ArgumentOneNamesTheConfigurationFile) {
  const std::string long_path = "/srv/bbs/" + std::string(100, 'd') + "/HISTORY.CFG";
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> file;
  } cases[] = {
      {{}, std::nullopt},
      {{"yoreset"}, std::nullopt},
      {{"yoreset", ""}, std::nullopt},
      {{"yoreset", "BBS.CFG"}, "BBS.CFG"},
      {{"yoreset", "BBS.CFG", "more"}, "BBS.CFG"},
      {{"yoreset", long_path}, long_path},  // kept whole, not cut to 79 bytes
  };
  for (const Case& c : cases) EXPECT_EQ(config_argument(c.args), c.file) << c.args.size();
  EXPECT_STREQ(kNoConfigFileMessage, "No Config File Specified!\n\nSyntax : YOREGEN [path]filename.cfg\n");
}

// The cells of `screen` that differ from `expected`, with column 80 as
// cleared in light grey on black.
int cells_off(const ConsoleModel& screen, const ExpectedScreen& expected, int skip_row = 0) {
  int off = 0;
  for (int y = 1; y <= 25; ++y) {
    if (y == skip_row) continue;
    for (int x = 1; x <= 80; ++x) {
      const ExpectedCell& want = expected(x, y);
      const std::uint8_t ch = want.painted ? want.ch : ' ';
      const std::uint8_t attr = want.painted ? want.attr : 0x07;
      if (screen.char_at(x, y) != ch || screen.attr_at(x, y) != attr) ++off;
    }
  }
  return off;
}

TEST(YoresetTest, ShowsTheValuesOnThePaintedScreenAndLeavesItBlankYellow) {
  // Keys that lead nowhere, then Escape and No.
  ScriptedKeyboard keys({'x', 0, 59, 0, 72, 27, 'n'});
  ConsoleModel console(&keys);
  console.textcolor(12);
  console.cprintf("left over");
  const ExpectedScreen shown = screen_with_defaults();
  int reads = 0;
  keys.on_read([&](const ConsoleModel& screen) {
    ++reads;
    // At the last read the save prompt stands on the status line.
    EXPECT_EQ(cells_off(screen, shown, reads == 7 ? 5 : 0), 0) << "at key " << reads;
    EXPECT_FALSE(screen.cursor_shown());
  });
  const TempDir dir;
  const std::string file = dir.path() + "/BBS.CFG";
  EXPECT_TRUE(run_yoreset(file, console).ok());
  EXPECT_TRUE(keys.used_up());
  EXPECT_EQ(reads, 7);
  EXPECT_FALSE(std::filesystem::exists(file));
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      ASSERT_EQ(console.char_at(x, y), ' ');
      ASSERT_EQ(console.attr_at(x, y), 0x0E);
    }
  }
  EXPECT_EQ(console.cursor_type(), kNormalCursor);
  EXPECT_EQ(console.wherex(), 1);
  EXPECT_EQ(console.wherey(), 1);
  EXPECT_EQ(console.text_attribute(), 0x0E);
}

}  // namespace
}  // namespace yy
