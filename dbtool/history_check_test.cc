#include "dbtool/history_check.h"

#include <gtest/gtest.h>

#include "dbtool/year_warning.h"
#include "tests/history_fixture.h"

namespace yy {
namespace {

std::vector<std::string> check(const std::string& bytes) {
  return check_history_database(bytes, bytes.size());
}

TEST(HistoryCheckTest, ASoundDatabaseHasNoProblems) { EXPECT_TRUE(check(full_database()).empty()); }

TEST(HistoryCheckTest, FindsEachKindOfDamage) {
  const std::string good = full_database();
  recordstruct no_year_end = history_entry(3, 1, "", "Event.");
  no_year_end.event_year = {'1', '9', '0', '0', '0'};
  recordstruct no_text_end = history_entry(3, 1, "1900", "");
  no_text_end.quotation.fill('x');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> problems;
  } cases[] = {
      {"one byte short",
       good.substr(0, good.size() - 1),
       {"28547 bytes, not 28548 (366 records of 78 bytes)"}},
      {"one byte over", good + "x", {"28549 bytes, not 28548 (366 records of 78 bytes)"}},
      {"empty file", "", {"0 bytes, not 28548 (366 records of 78 bytes)"}},
      {"blank record",
       with_record(good, 59, recordstruct{}),
       {"record 59 (02-29): blank record, nothing is shown on this day"}},
      {"month of another day",
       with_record(good, 60, history_entry(2, 29, "1900", "Shifted.")),
       {"record 60 (03-01): holds month 2 day 29, so the generator never shows it"}},
      {"day of another day",
       with_record(good, 365, history_entry(12, 30, "1900", "Shifted.")),
       {"record 365 (12-31): holds month 12 day 30, so the generator never shows it"}},
      {"no date at all",
       with_record(good, 0, history_entry(0, 0, "1900", "Undated.")),
       {"record 0 (01-01): holds month 0 day 0, so the generator never shows it"}},
      {"year without terminator",
       with_record(good, 60, no_year_end),
       {"record 60 (03-01): year field has no terminator"}},
      {"text without terminator",
       with_record(good, 60, no_text_end),
       {"record 60 (03-01): text field has no terminator"}},
      {"year with a letter",
       with_record(good, 60, history_entry(3, 1, "19a4", "Event.")),
       {"record 60 (03-01): year \"19a4\" is not a number"}},
      {"empty year",
       with_record(good, 60, history_entry(3, 1, "", "Event.")),
       {"record 60 (03-01): year \"\" is not a number"}},
      {"text without its full stop",
       with_record(good, 60, history_entry(3, 1, "1900", "Caf\x82")),
       {"record 60 (03-01): text does not end with a full stop, so its last character \"\xC3\xA9\" is lost "
        "on screen"}},
      {"empty text",
       with_record(good, 60, history_entry(3, 1, "1900", "")),
       {"record 60 (03-01): text is empty"}},
      {"a full stop alone",
       with_record(good, 60, history_entry(3, 1, "1900", ".")),
       {"record 60 (03-01): text is empty"}},
      {"end-of-file mark in the text",
       with_record(good, 60, history_entry(3, 1, "1900", "Cut\x1Ahere.")),
       {"record 60 (03-01): text holds the control byte 0x1A at character 4"}},
      {"several problems, each named, in record order",
       with_record(with_record(good, 200, history_entry(1, 1, "x", "A\x1B")), 7, recordstruct{}),
       {"record 7 (01-08): blank record, nothing is shown on this day",
        "record 200 (07-19): holds month 1 day 1, so the generator never shows it",
        "record 200 (07-19): year \"x\" is not a number",
        "record 200 (07-19): text holds the control byte 0x1B at character 2",
        "record 200 (07-19): text does not end with a full stop, so its last character \"\xE2\x86\x90\" is "
        "lost on screen"}},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.bytes), c.problems) << c.name;
}

TEST(HistoryCheckTest, ALongFileIsCheckedInItsFirst366Records) {
  const std::string good = full_database();
  // Only the start of a long file is read; its size comes from the file.
  EXPECT_EQ(check_history_database(with_record(good, 365, recordstruct{}), 1u << 30),
            (std::vector<std::string>{"1073741824 bytes, not 28548 (366 records of 78 bytes)",
                                      "record 365 (12-31): blank record, nothing is shown on this day"}));
}

TEST(HistoryCheckTest, AYearAtOrBelowZeroIsAWarningNotAProblem) {
  std::string bytes = with_record(full_database(), 74, history_entry(3, 15, "-44", "Ides."));
  bytes = with_record(bytes, 365, history_entry(12, 31, "0", "Last."));
  bytes = with_record(bytes, 1, recordstruct{});  // blank: a problem, and no year to warn of
  EXPECT_EQ(check(bytes), std::vector<std::string>{"record 1 (01-02): blank record, nothing is shown on this day"});
  EXPECT_EQ(history_database_warnings(bytes),
            (std::vector<std::string>{"record 74 (03-15): " + *year_warning(history_entry(3, 15, "-44", "")),
                                      "record 365 (12-31): " + *year_warning(history_entry(12, 31, "0", ""))}));
  EXPECT_TRUE(history_database_warnings(full_database()).empty());
  // Only whole records are read.
  EXPECT_EQ(history_database_warnings(bytes.substr(0, 365 * kHistoryRecordSize + 77)).size(), 1u);
}

}  // namespace
}  // namespace yy
