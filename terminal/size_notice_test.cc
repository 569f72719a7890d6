#include "terminal/size_notice.h"

#include <gtest/gtest.h>

namespace yy {
namespace {

TEST(SizeNoticeTest, TheLongestWordingThatFitsAlwaysShowsTheSizeNeeded) {
  struct Case {
    int columns, rows;
    std::string notice;
  } cases[] = {
      {80, 24, "Please enlarge the terminal to at least 80 columns and 25 rows (now 80x24)."},
      {79, 30, "Please enlarge the terminal to at least 80 columns and 25 rows (now 79x30)."},
      {60, 20, "Please enlarge the terminal to 80x25 (now 60x20)."},
      {40, 20, "Enlarge to 80x25 (now 40x20)."},
      {28, 10, "Need 80x25 (now 28x10)"},
      {21, 10, "Need 80x25"},
      {8, 3, "80x25"},
      {5, 1, "80x25"},
      {3, 1, "80x"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    const std::string notice = size_notice("terminal", 80, 25, c.columns, c.rows);
    EXPECT_EQ(notice, c.notice) << c.columns << "x" << c.rows;
    EXPECT_LE(int(notice.size()), c.columns) << c.columns << "x" << c.rows;
  }
}

// The Windows editor's wording, whose longest form is 81 characters: a
// console window of 70 columns gets the shorter one, not a wrapped line.
TEST(SizeNoticeTest, TheConsoleWindowsNoticeFitsItsWidthToo) {
  struct Case {
    int columns, rows;
    std::string notice;
  } cases[] = {
      {81, 20, "Please enlarge the console window to at least 80 columns and 24 rows (now 81x20)."},
      {80, 20, "Please enlarge the console window to 80x24 (now 80x20)."},
      {70, 25, "Please enlarge the console window to 80x24 (now 70x25)."},
      {54, 25, "Enlarge to 80x24 (now 54x25)."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(size_notice("console window", 80, 24, c.columns, c.rows), c.notice) << c.columns;
}

}  // namespace
}  // namespace yy
