#include "formats/calendar.h"

#include <gtest/gtest.h>
namespace yy {
namespace {

TEST(DayIndexTest, MonthEdgesAndLeapDay) {
  struct Case {
    int month, day, index;
  } cases[] = {
      {1, 1, 0},   {1, 31, 30}, {2, 1, 31},  {2, 28, 58}, {2, 29, 59},  {3, 1, 60},   {4, 1, 91},   {5, 1, 121},
      {6, 1, 152}, {7, 1, 182}, {8, 1, 213}, {9, 1, 244}, {10, 1, 274}, {11, 1, 305}, {12, 1, 335}, {12, 31, 365},
  };
  for (const Case& c : cases) EXPECT_EQ(day_index(c.month, c.day), c.index) << c.month << "-" << c.day;
}

TEST(DaysInMonthTest, LeapYearMonthsFillTheDatabase) {
  const int want[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(days_in_month(m), want[m - 1]) << m;
    EXPECT_EQ(day_index(m, days_in_month(m)) + 1, m == 12 ? 366 : day_index(m + 1, 1)) << m;
  }
}

TEST(CalendarDayTest, EveryRecordNumberIsItsDaysIndex) {
  for (int i = 0; i < 366; ++i) {
    CalendarDay d = calendar_day_of_index(i);
    ASSERT_TRUE(is_calendar_day(d.month, d.day)) << i;
    EXPECT_EQ(day_index(d.month, d.day), i) << d.month << "-" << d.day;
  }
  EXPECT_EQ(calendar_day_of_index(59).month, 2);
  EXPECT_EQ(calendar_day_of_index(59).day, 29);
  EXPECT_EQ(calendar_day_of_index(365).month, 12);
  EXPECT_EQ(calendar_day_of_index(365).day, 31);
}

TEST(CalendarDayTest, OnlyRealDaysOfALeapYear) {
  struct Case {
    int month, day;
    bool real;
  } cases[] = {
      {1, 1, true},   {2, 29, true},  {2, 30, false}, {4, 30, true},  {4, 31, false},    {12, 31, true},
      {0, 10, false}, {13, 1, false}, {1, 0, false},  {1, 32, false}, {255, 255, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_calendar_day(c.month, c.day), c.real) << c.month << "-" << c.day;
}

TEST(CalendarDayTest, DayTextHasTwoDigitsEach) {
  EXPECT_EQ(day_text(2, 9), "02-09");
  EXPECT_EQ(day_text(12, 31), "12-31");
  EXPECT_EQ(day_text(255, 0), "255-00");
}

}  // namespace
}  // namespace yy
