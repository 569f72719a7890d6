#include "formats/history_record.h"

#include <gtest/gtest.h>

#include "base/fixed_field.h"

namespace yy {
namespace {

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
      {"1808", 1808}, {"-44", -44}, {" 476", 476}, {"+12", 12}, {"19x6", 19}, {"abc", 0}, {"", 0}, {"- 5", 0},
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
