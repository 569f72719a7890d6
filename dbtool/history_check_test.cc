#include "dbtool/history_check.h"

#include <gtest/gtest.h>

#include "dbtool/year_warning.h"
#include "formats/entry_rotation.h"
#include "tests/history_fixture.h"

namespace yy {
namespace {

std::vector<std::string> check(const std::string& bytes) { return check_history_database(bytes, bytes.size()); }

// One further record's bytes.
std::string further(int month, int day, const std::string& text) {
  HistoryBytes b = encode_history_record(history_entry(month, day, "1900", text));
  return std::string(b.begin(), b.end());
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(HistoryCheckTest, ASoundDatabaseHasNoProblems) {
  EXPECT_TRUE(check(full_database()).empty());
  // Further records of the first and last days, the most a day holds.
  const std::string most = repeated(further(1, 1, "More."), kMaxEntriesPerDay - 1);
  EXPECT_TRUE(check(full_database() + most + further(2, 29, "Leap.") + further(12, 31, "Last.")).empty());
}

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
       {"28547 bytes, less than the 28548 of the 366 classic records of 78 bytes"}},
      {"one byte over",
       good + "x",
       {"28549 bytes, ending in a part of a record, 1 of its 78 bytes, which the generator ignores"}},
      {"a further record and a part of one",
       good + further(3, 1, "More.") + std::string(77, 'x'),
       {"28703 bytes, ending in a part of a record, 77 of its 78 bytes, which the generator ignores"}},
      {"empty file", "", {"0 bytes, less than the 28548 of the 366 classic records of 78 bytes"}},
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
      {"empty text", with_record(good, 60, history_entry(3, 1, "1900", "")), {"record 60 (03-01): text is empty"}},
      {"a full stop alone",
       with_record(good, 60, history_entry(3, 1, "1900", ".")),
       {"record 60 (03-01): text is empty"}},
      {"end-of-file mark in the text",
       with_record(good, 60, history_entry(3, 1, "1900", "Cut\x1Ahere.")),
       {"record 60 (03-01): text holds the control byte 0x1A at character 4"}},
      {"terminal codes, a delete and an end-of-file mark, each named",
       with_record(good, 60, history_entry(3, 1, "1900", "\x1B[1mBold\x1B[0m\x7F\x1A.")),
       {"record 60 (03-01): text holds 4 control bytes: 0x1B at character 1, 0x1B at character 9, 0x7F at "
        "character 13, 0x1A at character 14"}},
      {"several problems, each named, in record order",
       with_record(with_record(good, 200, history_entry(1, 1, "x", "A\x1B")), 7, recordstruct{}),
       {"record 7 (01-08): blank record, nothing is shown on this day",
        "record 200 (07-19): holds month 1 day 1, so the generator never shows it",
        "record 200 (07-19): year \"x\" is not a number",
        "record 200 (07-19): text holds the control byte 0x1B at character 2",
        "record 200 (07-19): text does not end with a full stop, so its last character \"\xE2\x86\x90\" is "
        "lost on screen"}},
      // The further records, named by number and the day they name.
      {"further record of no day",
       good + further(3, 1, "Fine.") + further(13, 1, "Undecimber."),
       {"record 367: holds month 13 day 1, no day of the calendar"}},
      {"blank further record", good + std::string(78, '\0'), {"record 366: blank record, it names no day"}},
      {"further records out of day-index order",
       good + further(3, 2, "Later.") + further(3, 1, "Earlier.") + further(3, 2, "Later still."),
       {"record 367 (03-01): comes after a record for 03-02, out of day-index order, so the generator may "
        "not find it"}},
      {"further record of a day whose classic record is empty",
       with_record(good, 59, recordstruct{}) + further(2, 29, "Leap."),
       {"record 59 (02-29): blank record, nothing is shown on this day",
        "record 366 (02-29): its day's classic record is empty or another day's, so the generator never "
        "shows it"}},
      {"more entries in a day than are shown",
       good + repeated(further(3, 1, "Again."), kMaxEntriesPerDay) + further(3, 2, "Next day."),
       {"record 429 (03-01): entry 65 of its day, past the 64 that the generator shows"}},
      {"a further record's own fields",
       good + further(3, 1, "") + further(12, 31, "No stop"),
       {"record 366 (03-01): text is empty",
        "record 367 (12-31): text does not end with a full stop, so its last character \"p\" is lost on "
        "screen"}},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.bytes), c.problems) << c.name;
}

TEST(HistoryCheckTest, ALongFileIsCheckedInItsFirstPart) {
  const std::string good = full_database();
  // Only the start of a long file is read; its size comes from the file.
  EXPECT_EQ(check_history_database(with_record(good, 365, recordstruct{}), 1u << 30),
            (std::vector<std::string>{"1073741824 bytes, more than the 1827072 of 64 entries for every day; "
                                      "only those were read",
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
  // Further records are warned of as well.
  HistoryBytes bc = encode_history_record(history_entry(3, 15, "-1", "Later."));
  EXPECT_EQ(history_database_warnings(bytes + std::string(bc.begin(), bc.end())).back(),
            "record 366 (03-15): " + *year_warning(history_entry(3, 15, "-1", "")));
}

}  // namespace
}  // namespace yy
