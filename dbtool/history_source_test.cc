#include "dbtool/history_source.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dbtool/database_image.h"
#include "dbtool/history_check.h"
#include "dbtool/history_dump.h"
#include "dbtool/year_warning.h"
#include "formats/calendar.h"
#include "formats/entry_rotation.h"
#include "tests/history_fixture.h"

namespace yy {
namespace {

std::string record_at(const std::string& database, int index) {
  HistoryBytes b = record_bytes(database, static_cast<std::size_t>(index));
  return std::string(b.begin(), b.end());
}

std::string encoded(const recordstruct& r) {
  HistoryBytes b = encode_history_record(r);
  return std::string(b.begin(), b.end());
}

TEST(HistorySourceTest, StoresEachEntryInItsDaysRecord) {
  const std::string source =
      "\xEF\xBB\xBF# a comment\n"
      "\t# an indented comment\n"
      "\n"
      "   \t\n"
      "01-01 1801 The United Kingdom came into being\r\n"
      "02-29\t-44   Tabs,  blanks   and a trailing CR  \r\n"
      "  12-31 0 Caf\xC3\xA9 \xC2\xBD \xE2\x94\x80 \xCE\xB1";  // no line feed at the end
  CompiledSource c = compile_history_source(source);
  ASSERT_TRUE(c.problems.empty()) << c.problems[0].what;
  ASSERT_EQ(c.database.size(), kHistoryDatabaseSize);
  EXPECT_EQ(record_at(c.database, 0), encoded(history_entry(1, 1, "1801", "The United Kingdom came into being.")));
  EXPECT_EQ(record_at(c.database, 59), encoded(history_entry(2, 29, "-44", "Tabs,  blanks   and a trailing CR.")));
  EXPECT_EQ(record_at(c.database, 365), encoded(history_entry(12, 31, "0", "Caf\x82 \xAB \xC4 \xE0.")));
  EXPECT_EQ(record_at(c.database, 1), std::string(kHistoryRecordSize, '\0'));
  EXPECT_EQ(c.missing_days.size(), 363u);
  EXPECT_EQ(c.missing_days.front(), 1);
  EXPECT_EQ(c.missing_days.back(), 364);
  // The years -44 and 0 are stored, and warned of on their lines.
  ASSERT_EQ(c.warnings.size(), 2u);
  EXPECT_EQ(c.warnings[0].line, 6);
  EXPECT_EQ(c.warnings[0].what.substr(0, 22), "warning: year -44 is b");
  EXPECT_EQ(c.warnings[1].line, 7);
  EXPECT_EQ(c.warnings[1].what.substr(0, 20), "warning: year 0 is b");
}

TEST(HistorySourceTest, AYearAtOrBelowZeroIsWarnedOfAlsoOnABadLine) {
  CompiledSource c = compile_history_source(
      "01-01 1900 Good\n"
      "02-30 -5 Bad day\n"
      "03-01 -1x Bad year\n"
      "03-02 -7 Good\n");
  ASSERT_EQ(c.problems.size(), 2u);
  EXPECT_EQ(c.problems[0].line, 2);
  EXPECT_EQ(c.problems[1].line, 3);
  ASSERT_EQ(c.warnings.size(), 2u);
  EXPECT_EQ(c.warnings[0].line, 2);
  EXPECT_EQ(c.warnings[0].what, *year_warning(history_entry(2, 30, "-5", "")));
  EXPECT_EQ(c.warnings[1].line, 4);
  EXPECT_EQ(c.warnings[1].what, *year_warning(history_entry(3, 2, "-7", "")));
}

TEST(HistorySourceTest, TextOfSixtyNineCharactersFits) {
  const std::string text(kMaxEventTextLength, 'x');
  CompiledSource c = compile_history_source("03-01 1999 " + text + "\n");
  ASSERT_TRUE(c.problems.empty());
  EXPECT_EQ(record_at(c.database, 60), encoded(history_entry(3, 1, "1999", text + ".")));
  EXPECT_EQ(record_at(c.database, 60)[7 + 70], '\0');  // the quotation's terminator, its last byte
}

TEST(HistorySourceTest, EachKindOfBadLineIsReportedWithItsLine) {
  struct Case {
    std::string line;
    std::string what;
  } cases[] = {
      {"hello world", "malformed line, expected MM-DD YEAR TEXT"},
      {"1-02 1900 One-digit month", "malformed line, expected MM-DD YEAR TEXT"},
      {"01/02 1900 Slash", "malformed line, expected MM-DD YEAR TEXT"},
      {"01-02", "malformed line, expected MM-DD YEAR TEXT"},
      {"01-021900 Glued", "malformed line, expected MM-DD YEAR TEXT"},
      {"02-30 1900 Thirtieth of February", "no such date 02-30"},
      {"13-01 1900 Thirteenth month", "no such date 13-01"},
      {"04-31 1900 April has thirty", "no such date 04-31"},
      {"00-10 1900 Month zero", "no such date 00-10"},
      {"01-00 1900 Day zero", "no such date 01-00"},
      {"01-02 12345 Five digits",
       "year \"12345\" is not 1 to 4 characters of digits with an optional leading minus sign"},
      {"01-02 -1234 Five characters",
       "year \"-1234\" is not 1 to 4 characters of digits with an optional leading minus sign"},
      {"01-02 19a4 Letter", "year \"19a4\" is not 1 to 4 characters of digits with an optional leading minus sign"},
      {"01-02 +12 Plus", "year \"+12\" is not 1 to 4 characters of digits with an optional leading minus sign"},
      {"01-02 - Sign alone", "year \"-\" is not 1 to 4 characters of digits with an optional leading minus sign"},
      {"01-02 1-2 Inner sign", "year \"1-2\" is not 1 to 4 characters of digits with an optional leading minus sign"},
      {"01-02 1900", "no text after the year"},
      {"01-02 1900 \t ", "no text after the year"},
      {"01-02 1900 " + std::string(70, 'x'), "text is 70 characters long, at most 69 fit"},
      {"01-02 1900 " + std::string(68, 'x') + "\xC3\xA9\xC3\xA9", "text is 70 characters long, at most 69 fit"},
      {"01-02 1900 Paid in \xE2\x82\xAC",
       "character 9 of the text, U+20AC \"\xE2\x82\xAC\", cannot be stored in code page 437"},
      {"01-02 1900 Smile \xE2\x98\xBA",
       "character 7 of the text, U+263A \"\xE2\x98\xBA\", cannot be stored in code page 437"},
      {"01-02 1900 Tab\there", "character 4 of the text, U+0009, cannot be stored in code page 437"},
      {std::string("01-02 1900 Nul\0here", 19), "character 4 of the text, U+0000, cannot be stored in code page 437"},
      {"01-02 1900 Caf\xE9 Latin-1", "character 4 of the text is not valid UTF-8 (byte 0xE9)"},
      {"01-02 1900 Cut \xE2\x94", "character 5 of the text is not valid UTF-8 (byte 0xE2)"},
      {"01-02 1900 Overlong \xC0\xAF", "character 10 of the text is not valid UTF-8 (byte 0xC0)"},
  };
  for (const Case& c : cases) {
    CompiledSource compiled = compile_history_source("01-01 1900 A good first line\n# comment\n" + c.line + "\n");
    ASSERT_EQ(compiled.problems.size(), 1u) << c.line;
    EXPECT_EQ(compiled.problems[0].line, 3) << c.line;
    EXPECT_EQ(compiled.problems[0].what, c.what) << c.line;
    EXPECT_TRUE(compiled.database.empty()) << c.line;
  }
}

TEST(HistorySourceTest, EveryBadLineAndEveryProblemOfALineIsReported) {
  CompiledSource c = compile_history_source(
      "01-01 1900 Good\n"
      "02-30 19x9 Bad day and bad year\n"
      "01-03 1900 Good\n"
      "junk\n"
      "01-01 2000\n");
  ASSERT_EQ(c.problems.size(), 4u);
  EXPECT_EQ(c.problems[0].line, 2);
  EXPECT_EQ(c.problems[0].what, "no such date 02-30");
  EXPECT_EQ(c.problems[1].line, 2);
  EXPECT_EQ(c.problems[1].what.substr(0, 11), "year \"19x9\"");
  EXPECT_EQ(c.problems[2].line, 4);
  EXPECT_EQ(c.problems[3].line, 5);
  EXPECT_EQ(c.problems[3].what, "no text after the year");
  EXPECT_EQ(c.problem_count, 4u);
  EXPECT_TRUE(c.database.empty());
}

TEST(HistorySourceTest, AHugeBadSourceKeepsTheFirstProblemsAndCountsTheRest) {
  struct Case {
    const char* line;  // repeated after a good first line
    std::size_t lines;
    std::size_t taken;  // of them, good ones that fit the day
    bool warned;        // each line also warned of (a year at or below 0)
  } cases[] = {
      {"x", kMaxKeptProblems, 0, false},
      {"x", kMaxKeptProblems + 1, 0, false},
      {"x", 250000, 0, false},
      // A day takes its entries up to the bound; each one after is a problem.
      {"01-01 0 Given again, in the year 0", 250000, kMaxEntriesPerDay - 1, true},
  };
  for (const Case& c : cases) {
    std::string source = "01-01 1900 Good\n";
    for (std::size_t i = 0; i < c.lines; ++i) source += std::string(c.line) + "\n";
    CompiledSource compiled = compile_history_source(source);
    EXPECT_EQ(compiled.problem_count, c.lines - c.taken) << c.line;
    ASSERT_EQ(compiled.problems.size(), std::min(c.lines - c.taken, kMaxKeptProblems)) << c.line;
    EXPECT_EQ(compiled.problems.front().line, int(c.taken) + 2) << c.line;
    EXPECT_EQ(compiled.problems.back().line, int(compiled.problems.size() + c.taken) + 1) << c.line;
    EXPECT_EQ(compiled.warning_count, c.warned ? c.lines : 0) << c.line;
    EXPECT_EQ(compiled.warnings.size(), c.warned ? kMaxKeptProblems : 0) << c.line;
    EXPECT_TRUE(compiled.database.empty()) << c.line;
  }
}

TEST(HistorySourceTest, MissingDaysAreNamedInOneWarningAndStayBlank) {
  std::string source;
  for (int i = 0; i < 366; ++i) {
    if (i == 0 || i == 59 || i == 365) continue;
    CalendarDay d = calendar_day_of_index(i);
    source += day_text(d.month, d.day) + " 1900 Event\n";
  }
  CompiledSource c = compile_history_source(source);
  ASSERT_TRUE(c.problems.empty());
  EXPECT_EQ(c.missing_days, (std::vector<int>{0, 59, 365}));
  for (int i : {0, 59, 365}) EXPECT_EQ(record_at(c.database, i), std::string(kHistoryRecordSize, '\0'));
  EXPECT_EQ(missing_days_warning(c.missing_days),
            "warning: no entry for 3 days, left blank (the generator shows nothing on them): 01-01, 02-29, 12-31");
  EXPECT_EQ(missing_days_warning({59}),
            "warning: no entry for 1 day, left blank (the generator shows nothing on them): 02-29");
  EXPECT_EQ(missing_days_warning({0, 1, 3, 4, 5, 6, 58, 59, 60, 365}),
            "warning: no entry for 10 days, left blank (the generator shows nothing on them): "
            "01-01, 01-02, 01-04 to 01-07, 02-28 to 03-01, 12-31");
}

// A source with an entry for every day, "Day N" for the day index N.
std::string one_a_day_source() {
  std::string source;
  for (int i = 0; i < 366; ++i) {
    CalendarDay d = calendar_day_of_index(i);
    source += day_text(d.month, d.day) + " 1900 Day " + std::to_string(i) + "\n";
  }
  return source;
}

// The layout: the classic records are a one-entry build's, the further
// records follow day after day, a day's in source order, wherever the
// source gives them; a dump builds back to the same bytes.
TEST(HistorySourceTest, FurtherEntriesFollowTheClassicRecordsDayAfterDay) {
  const std::string base = one_a_day_source();
  const std::string classic = compile_history_source(base).database;
  ASSERT_EQ(classic.size(), kHistoryDatabaseSize);
  struct Case {
    const char* name;
    std::string extra;                 // lines after those of the one-entry source
    std::vector<std::string> further;  // the further records' "MM-DD text", in file order
  } cases[] = {
      {"one entry a day", "", {}},
      {"two entries on one day", "07-20 1969 Second of 07-20\n", {"07-20 Second of 07-20"}},
      {"five entries on some days, given out of order",
       "12-31 2000 Last b\n02-29 2000 Leap b\n01-01 2000 First b\n12-31 2000 Last c\n"
       "02-29 2000 Leap c\n12-31 2000 Last d\n02-29 2000 Leap d\n12-31 2000 Last e\n02-29 2000 Leap e\n",
       {"01-01 First b", "02-29 Leap b", "02-29 Leap c", "02-29 Leap d", "02-29 Leap e", "12-31 Last b", "12-31 Last c",
        "12-31 Last d", "12-31 Last e"}},
  };
  for (const Case& c : cases) {
    // After the days' first lines, which are their classic records.
    const std::string source = base + c.extra;
    CompiledSource built = compile_history_source(source);
    ASSERT_TRUE(built.problems.empty()) << c.name << ": " << built.problems[0].what;
    EXPECT_EQ(built.database.substr(0, kHistoryDatabaseSize), classic) << c.name;
    ASSERT_EQ(built.database.size(), kHistoryDatabaseSize + c.further.size() * kHistoryRecordSize) << c.name;
    std::vector<std::string> further;
    for (std::size_t i = kHistoryRecordCount; i < built.database.size() / kHistoryRecordSize; ++i) {
      recordstruct r = decode_history_record(record_bytes(built.database, i));
      further.push_back(day_text(r.month, r.day) + " " + screen_quotation(r));
    }
    EXPECT_EQ(further, c.further) << c.name;
    EXPECT_TRUE(check_history_database(built.database, built.database.size()).empty()) << c.name;
    DatabaseDump dump = dump_history_database(built.database, built.database.size());
    EXPECT_TRUE(dump.warnings.empty()) << c.name;
    EXPECT_EQ(compile_history_source(dump.text).database, built.database) << c.name;
  }
}

TEST(HistorySourceTest, ADayTakesAtMostTheEntriesARunShows) {
  std::string source;
  for (int i = 0; i <= kMaxEntriesPerDay; ++i) source += "03-01 1900 Entry " + std::to_string(i) + "\n";
  CompiledSource c = compile_history_source(source);
  ASSERT_EQ(c.problems.size(), 1u);
  EXPECT_EQ(c.problems[0].line, kMaxEntriesPerDay + 1);
  EXPECT_EQ(c.problems[0].what, "03-01 has 64 entries already, the most a day holds");
  source.erase(source.rfind("03-01"));
  EXPECT_EQ(compile_history_source(source).database.size(),
            kHistoryDatabaseSize + (kMaxEntriesPerDay - 1) * kHistoryRecordSize);
}

// The board's own entries take their days from the shipped source, in the
// order the local sources are given; problems name their source.
TEST(HistorySourceTest, LocalEntriesTakeTheirDays) {
  const std::string shipped =
      "01-01 1801 Shipped 1\n01-01 1802 Shipped 2\n01-02 1803 Shipped 3\n"
      "02-29 1804 Shipped 4\n";
  CompiledSource c = compile_history_sources(
      {"02-29 1996 Board opened\n", "01-02 2001 Sysop's birthday\n02-29 2004 Board moved\n"}, shipped);
  ASSERT_TRUE(c.problems.empty()) << c.problems[0].what;
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < c.database.size() / kHistoryRecordSize; ++i) {
    HistoryBytes raw = record_bytes(c.database, i);
    if (is_blank_record(raw)) continue;
    recordstruct r = decode_history_record(raw);
    entries.push_back(day_text(r.month, r.day) + " " + screen_quotation(r));
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"01-01 Shipped 1", "01-02 Sysop's birthday", "02-29 Board opened",
                                               "01-01 Shipped 2", "02-29 Board moved"}));

  CompiledSource bad = compile_history_sources({"01-01 1900 Fine\n13-01 1900 Bad\n", "junk\n"}, "x\n");
  ASSERT_EQ(bad.problems.size(), 3u);
  EXPECT_EQ(bad.problems[0].source, 0u);
  EXPECT_EQ(bad.problems[0].line, 2);
  EXPECT_EQ(bad.problems[1].source, 1u);
  EXPECT_EQ(bad.problems[2].source, 2u);

  // The local sources together are held to the bound of a day.
  std::string many;
  for (int i = 0; i < kMaxEntriesPerDay; ++i) many += "05-05 1900 Local\n";
  CompiledSource full = compile_history_sources({many, "05-05 1901 One more\n"}, shipped);
  ASSERT_EQ(full.problems.size(), 1u);
  EXPECT_EQ(full.problems[0].source, 1u);
  EXPECT_EQ(full.problems[0].what, "05-05 has 64 entries already, the most a day holds");
}

}  // namespace
}  // namespace yy
