#include "formats/display_layout.h"

#include <gtest/gtest.h>

#include "formats/config_record.h"
#include "tests/display_oracle.h"
#include "tests/sauce_record.h"

namespace yy {
namespace {

using enum PlacementMode;
using enum ScreenStyle;

TEST(ComposeDisplayTest, TextScreenAndTail) {
  // clang-format off
  struct Case {
    const char* name;
    PlacementMode mode;
    std::string old_contents;
    std::string want;
  } cases[] = {
      {"append to plain text", kAppend, "old\r\nlines\n", "old\r\nlines\nSCREEN"},
      {"append before the mark", kAppend, std::string("text\x1A" "tail", 9), std::string("textSCREEN\x1A" "tail", 15)},
      {"append to a file that is only a mark", kAppend, "\x1A", "SCREEN\x1A"},
      {"append to empty", kAppend, "", "SCREEN"},
      {"insert keeps every old byte", kInsert, std::string("a\rb\r\n\x1A\x1A" "c\0d", 10),
       "SCREEN" + std::string("a\rb\r\n\x1A\x1A" "c\0d", 10)},
      {"insert into empty", kInsert, "", "SCREEN"},
      {"create ignores old contents", kCreate, "old", "SCREEN"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(compose_display(c.mode, c.old_contents, "SCREEN"), c.want) << c.name;
}

TEST(ComposeDisplayTest, SauceFileSizeFollowsTheTextsNewLength) {
  const std::string text(300, 'T');
  const std::string old = text + "\x1A" + sauce(300);
  for (PlacementMode mode : {kAppend, kInsert}) {
    std::string got = compose_display(mode, old, "SCREEN");
    std::string want = (mode == kAppend ? text + "SCREEN" : "SCREEN" + text) + "\x1A" + sauce(306);
    EXPECT_EQ(got, want) << int(mode);
  }
}

TEST(ComposeDisplayTest, SauceLeftAloneWhenNotDue) {
  // clang-format off
  struct Case {
    const char* name;
    std::string old_contents;
  } cases[] = {
      {"FileSize zero means not recorded", "text\x1A" + sauce(0)},
      {"no mark before the record", "text" + sauce(4)},
      {"record id misspelt", "text\x1A" "SAUCE01" + sauce(4).substr(7)},
      {"tail shorter than a record", "text\x1A" + sauce(4).substr(1)},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string got = compose_display(kAppend, c.old_contents, "S");
    std::string_view old = c.old_contents;
    std::size_t mark = old.find('\x1A');
    std::string want = mark == std::string::npos
                           ? std::string(old) + "S"
                           : std::string(old.substr(0, mark)) + "S" + std::string(old.substr(mark));
    EXPECT_EQ(got, want) << c.name;
  }
}

TEST(SaucePatchTest, FileSizeIsLittleEndianAtOffset90AndWraps) {
  std::string rec = sauce(1);
  auto patch = sauce_patch(200, rec, 10, 0x01020304);
  ASSERT_TRUE(patch.has_value());
  EXPECT_EQ(patch->offset, 200u - 128u + 90u + 0x01020304u);
  EXPECT_EQ(std::string(patch->bytes.data(), 4), "\x0E\x03\x02\x01");
  auto big = sauce_patch(300, rec, 0xFFFFFFFFull, 2);
  EXPECT_FALSE(big.has_value());  // the mark lies past the record start
}

TEST(EofMarkFinderTest, FindsTheFirstMarkAcrossChunks) {
  EofMarkFinder f;
  EXPECT_FALSE(f.scan("abc").has_value());
  EXPECT_EQ(f.scan("d\x1A\x1A").value(), 1u);
  EXPECT_FALSE(f.scan("\x1A").has_value());  // only the first counts
  EXPECT_EQ(f.position().value(), 4u);
}

}  // namespace
}  // namespace yy
