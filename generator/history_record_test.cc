#include "generator/history_record.h"

#include <gtest/gtest.h>

#include "shared/fixed_field.h"

namespace yy {
namespace {

TEST(DayIndexTest, MonthEdgesAndLeapDay) {
  struct Case {
    int month, day, index;
  } cases[] = {
      {1, 1, 0},     {1, 31, 30},   {2, 1, 31},    {2, 28, 58},   {2, 29, 59},
      {3, 1, 60},    {4, 1, 91},    {5, 1, 121},   {6, 1, 152},   {7, 1, 182},
      {8, 1, 213},   {9, 1, 244},   {10, 1, 274},  {11, 1, 305},  {12, 1, 335},
      {12, 31, 365},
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

recordstruct with_year(const std::string& year) {
  recordstruct r;
  set_field_text(r.event_year, year);
  return r;
}

TEST(EventYearTest, ReadLikeAtoi) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"1808", 1808}, {"-44", -44}, {" 476", 476}, {"+12", 12},
      {"19x6", 19},   {"abc", 0},   {"", 0},        {"- 5", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(event_year_number(with_year(c.text)), c.value) << c.text;
}

TEST(EventYearTest, FieldWithoutTerminatorIsReadWithinItsFiveBytes) {
  recordstruct r;
  r.event_year = {'9', '9', '9', '9', '9'};
  r.quotation.fill('Q');  // the bytes after it must not be read as digits
  EXPECT_EQ(event_year_number(r), static_cast<std::int16_t>(99999));
}

TEST(ScreenQuotationTest, DropsTheLastCharacter) {
  recordstruct r;
  set_field_text(r.quotation, "Caesar crossed the Rubicon.");
  EXPECT_EQ(screen_quotation(r), "Caesar crossed the Rubicon");
  set_field_text(r.quotation, "No stop");
  EXPECT_EQ(screen_quotation(r), "No sto");
  set_field_text(r.quotation, "");
  EXPECT_EQ(screen_quotation(r), "");
  r.quotation.fill('x');  // no terminator: 71 bytes, the last dropped
  EXPECT_EQ(screen_quotation(r), std::string(70, 'x'));
}

TEST(HistoryRecordTest, LayoutAtFixedOffsets) {
  HistoryBytes raw{};
  raw[0] = 7;
  raw[1] = 20;
  raw[2] = '1';
  raw[3] = '9';
  raw[4] = '6';
  raw[5] = '9';
  raw[7] = 'M';
  raw[77] = 0xEE;  // the last byte belongs to the quotation
  recordstruct r = decode_history_record(raw);
  EXPECT_EQ(r.month, 7);
  EXPECT_EQ(r.day, 20);
  EXPECT_EQ(field_text(r.event_year), "1969");
  EXPECT_EQ(r.quotation[0], 'M');
  EXPECT_EQ(static_cast<std::uint8_t>(r.quotation[70]), 0xEE);
  EXPECT_EQ(encode_history_record(r), raw);
}

}  // namespace
}  // namespace yy
