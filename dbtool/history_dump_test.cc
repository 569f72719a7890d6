#include "dbtool/history_dump.h"

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "dbtool/database_image.h"
#include "dbtool/history_source.h"
#include "formats/calendar.h"
#include "tests/history_fixture.h"

namespace yy {
namespace {

DatabaseDump dump_of(const std::string& bytes) { return dump_history_database(bytes, bytes.size()); }

// A source in the form dump writes, a line for every day, that uses every
// byte code page 437 text can hold, texts of every length and years of each shape.
std::string every_character_source() {
  std::vector<std::string> glyphs;  // all but the blank, which is put in between
  for (int b = 0x21; b <= 0xFF; ++b) {
    if (b != 0x7F) glyphs.push_back(glyph_utf8(static_cast<std::uint8_t>(b)));
  }
  const char* years[] = {"1", "-44", "0", "1066", "-999", "2024", "476"};
  std::string source;
  std::size_t next = 0;
  for (int i = 0; i < 366; ++i) {
    CalendarDay d = calendar_day_of_index(i);
    std::size_t length = 1 + static_cast<std::size_t>(i) % kMaxEventTextLength;
    std::string text;
    for (std::size_t k = 0; k < length; ++k)
      text += (k % 7 == 3 && k + 1 < length) ? " " : glyphs[next++ % glyphs.size()];
    source += day_text(d.month, d.day) + " " + years[i % 7] + " " + text + "\n";
  }
  return source;
}

TEST(HistoryDumpTest, DumpOfABuildGivesBackTheSourceAndTheSameBytes) {
  const std::string source = every_character_source();
  CompiledSource built = compile_history_source(source);
  ASSERT_TRUE(built.problems.empty()) << built.problems[0].line << ": " << built.problems[0].what;
  DatabaseDump dump = dump_of(built.database);
  EXPECT_TRUE(dump.warnings.empty());
  EXPECT_EQ(dump.text, source);
  CompiledSource rebuilt = compile_history_source(dump.text);
  ASSERT_TRUE(rebuilt.problems.empty());
  EXPECT_EQ(rebuilt.database, built.database);
}

TEST(HistoryDumpTest, BlankRecordsAreLeftOutAndTheOrderIsTheDays) {
  CompiledSource built = compile_history_source(
      "# out of order, with gaps\n"
      "12-31 1999 The last day\n"
      "01-01   -44\tThe first day, \xC2\xBD\n"
      "02-29 1904 Leap day  \n");
  ASSERT_TRUE(built.problems.empty());
  DatabaseDump dump = dump_of(built.database);
  EXPECT_EQ(dump.text,
            "01-01 -44 The first day, \xC2\xBD\n"
            "02-29 1904 Leap day\n"
            "12-31 1999 The last day\n");
  EXPECT_TRUE(dump.warnings.empty());
  EXPECT_EQ(compile_history_source(dump.text).database, built.database);
}

TEST(HistoryDumpTest, RecordsAreWrittenAsTheScreensShowThem) {
  const std::string good = full_database();
  recordstruct five_digit_year = history_entry(1, 1, "", "Five.");
  five_digit_year.event_year = {'1', '2', '3', '4', '5'};
  struct Case {
    const char* name;
    std::string bytes;
    std::string first_line;
    std::vector<std::string> warnings;
  } cases[] = {
      {"a text without its full stop loses its last letter",
       with_record(good, 0, history_entry(1, 1, "1900", "No stop")),
       "01-01 1900 No sto\n",
       {}},
      {"a year field without terminator is read within its width",
       with_record(good, 0, five_digit_year),
       "01-01 12345 Five\n",
       {}},
      {"control bytes show as their glyphs",
       with_record(good, 0, history_entry(1, 1, "1900", "A\x1B[2J.")),
       "01-01 1900 A\xE2\x86\x90[2J\n",
       {}},
      {"a record dated elsewhere goes under its own date",
       with_record(good, 0, history_entry(1, 2, "1900", "Moved.")),
       "01-02 1900 Moved\n",
       {"record 0 (01-01): dated 01-02, written under that date"}},
      {"a record with no date is left out",
       with_record(good, 0, history_entry(0, 0, "1900", "Undated.")),
       "01-02 1900 Event of 1-2\n",
       {"record 0 (01-01): month 0 day 0 is no date, left out"}},
      {"a blank record is left out silently", with_record(good, 0, recordstruct{}), "01-02 1900 Event of 1-2\n", {}},
      {"a short file gives the records it holds",
       good.substr(0, 100),
       "01-01 1900 Event of 1-1\n",
       {"100 bytes, less than the 28548 of the 366 classic records of 78 bytes"}},
  };
  for (const Case& c : cases) {
    DatabaseDump dump = dump_of(c.bytes);
    EXPECT_EQ(dump.text.substr(0, dump.text.find('\n') + 1), c.first_line) << c.name;
    EXPECT_EQ(dump.warnings, c.warnings) << c.name;
  }
}

TEST(HistoryDumpTest, OnlyTheFirstPartOfALongFileIsRead) {
  const std::string good = full_database();
  DatabaseDump dump = dump_history_database(good, 1u << 30);
  EXPECT_EQ(dump.text, dump_of(good).text);
  EXPECT_EQ(dump.warnings, std::vector<std::string>{"1073741824 bytes, more than the 1827072 of 64 entries for "
                                                    "every day; only those were read"});
}

// Further records are written with their day, after its classic record,
// so that the dump is the source a build puts back in the same places.
TEST(HistoryDumpTest, FurtherRecordsGoWithTheirDay) {
  auto record = [](int month, int day, const char* text) {
    HistoryBytes b = encode_history_record(history_entry(month, day, "2000", text));
    return std::string(b.begin(), b.end());
  };
  std::string classic = with_record(with_record(full_database(), 1, recordstruct{}), 2, recordstruct{});
  classic = classic.substr(0, 3 * kHistoryRecordSize) + std::string(363 * kHistoryRecordSize, '\0');
  struct Case {
    const char* name;
    std::string further;
    std::string text;
    std::vector<std::string> warnings;
  } cases[] = {
      {"in order",
       record(1, 1, "Second.") + record(1, 1, "Third."),
       "01-01 1900 Event of 1-1\n01-01 2000 Second\n01-01 2000 Third\n",
       {}},
      {"out of order",
       record(1, 1, "Second.") + record(13, 1, "Nowhere.") + record(1, 3, "Later.") + record(1, 1, "Back."),
       "01-01 1900 Event of 1-1\n01-01 2000 Second\n01-01 2000 Back\n01-03 2000 Later\n",
       {"record 367: month 13 day 1 is no date, left out",
        "record 368 (01-03): its day's classic record is empty, written as the day's entry",
        "record 369 (01-01): out of day-index order, written with its day"}},
  };
  for (const Case& c : cases) {
    DatabaseDump dump = dump_of(classic + c.further);
    EXPECT_EQ(dump.text, c.text) << c.name;
    EXPECT_EQ(dump.warnings, c.warnings) << c.name;
  }
}

}  // namespace
}  // namespace yy
