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
    const std::string notice = size_notice(80, 25, c.columns, c.rows);
    EXPECT_EQ(notice, c.notice) << c.columns << "x" << c.rows;
    EXPECT_LE(int(notice.size()), c.columns) << c.columns << "x" << c.rows;
  }
}

}  // namespace
}  // namespace yy
