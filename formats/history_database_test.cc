#include "formats/history_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/fixed_field.h"
#include "formats/calendar.h"
#include "formats/entry_rotation.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

// Binary search over `keys`, the keys of the further records from record
// 366 on, counting the reads it makes and the records they cover.
struct KeyedFile {
  std::vector<int> keys;
  mutable int reads = 0;
  mutable std::uint64_t records_read = 0;
  FurtherRecords find(int index) const {
    FurtherRecords found;
    Status s = find_further_records(
        kHistoryRecordCount + keys.size(), index,
        [this](std::uint64_t first, std::uint64_t count, std::vector<int>* out) {
          ++reads;
          records_read += count;
          EXPECT_GE(first, kHistoryRecordCount);
          EXPECT_LE(first + count, kHistoryRecordCount + keys.size());
          out->clear();
          for (std::uint64_t r = first; r < first + count; ++r) out->push_back(keys.at(r - kHistoryRecordCount));
          return Status();
        },
        &found);
    EXPECT_TRUE(s.ok()) << s.message();
    return found;
  }
};

TEST(FurtherRecordsTest, EachDaysRunIsFoundWhereverItLies) {
  // Days 0, 59 and 365 with 1, 3 and 5 further records, day 200 with more
  // than a day may hold, and a record that names no day at the end.
  KeyedFile file;
  for (int day : {0, 59, 59, 59, 100, 100, 100, 100, 100, 365, 365, 365, 365, 365}) file.keys.push_back(day);
  file.keys.insert(file.keys.begin() + 9, 80, 200);
  file.keys.push_back(further_record_key(0, 0));
  struct Case {
    int index;
    std::uint64_t first, count;
  } cases[] = {
      {0, 366, 1},   {1, 367, 0},   {59, 367, 3}, {60, 370, 0}, {100, 370, 5}, {200, 375, kMaxEntriesPerDay - 1},
      {201, 455, 0}, {365, 455, 5},
  };
  for (const Case& c : cases) {
    FurtherRecords found = file.find(c.index);
    EXPECT_EQ(found.count, c.count) << c.index;
    if (c.count != 0) {
      EXPECT_EQ(found.first, c.first) << c.index;
    }
  }
  EXPECT_EQ(KeyedFile{}.find(12).count, 0u);  // a classic database has none
}

// Every day of sorted files of many sizes, around the stretch the search
// reads at once and far past it, is found as a plain scan finds it.
TEST(FurtherRecordsTest, EveryDayIsFoundInFilesOfEverySize) {
  for (std::uint64_t size : {1, 2, 63, 64, 65, 66, 127, 128, 129, 200, 1000, 4099}) {
    KeyedFile file;
    // Days in order, each with 0 to 70 further records, and some records
    // that name no day at the end.
    for (std::uint64_t r = 0; file.keys.size() < size; ++r) {
      const int day = static_cast<int>(r * 7 % 367);
      const std::uint64_t entries = (r * 2654435761u) % 71;
      for (std::uint64_t k = 0; k < entries && file.keys.size() < size; ++k) file.keys.push_back(day);
    }
    std::sort(file.keys.begin(), file.keys.end());
    for (int index = 0; index <= kDaysInLeapYear; ++index) {
      const auto begin = std::lower_bound(file.keys.begin(), file.keys.end(), index);
      const auto end = std::upper_bound(file.keys.begin(), file.keys.end(), index);
      const auto count = std::min<std::uint64_t>(static_cast<std::uint64_t>(end - begin), kMaxEntriesPerDay - 1);
      const FurtherRecords found = file.find(index);
      EXPECT_EQ(found.count, count) << size << " records, day " << index;
      if (count != 0) {
        EXPECT_EQ(found.first, kHistoryRecordCount + static_cast<std::uint64_t>(begin - file.keys.begin()))
            << size << " records, day " << index;
      }
    }
  }
}

// A run must not read more of a large or hostile file than the logarithm
// of its size: a file of 2^40 records, sorted or not, is read in single
// keys down to a short stretch, then in one read of that stretch and a
// day's longest run.
TEST(FurtherRecordsTest, WhatIsReadGrowsWithTheLogarithmOfTheFileOnly) {
  constexpr std::uint64_t kRecords = std::uint64_t{1} << 40;
  const int bound = 40 + 2;
  const std::uint64_t span_bound = kSearchSpanRecords + kMaxEntriesPerDay;
  struct Shape {
    const char* name;
    int (*key)(std::uint64_t);
  } shapes[] = {
      {"sorted", [](std::uint64_t r) { return static_cast<int>((r - 366) % kRecords / (kRecords / 366)); }},
      {"one day throughout", [](std::uint64_t) { return 59; }},
      {"no day at all", [](std::uint64_t) { return kDaysInLeapYear; }},
      {"scrambled", [](std::uint64_t r) { return static_cast<int>((r * 2654435761u) % 367); }},
  };
  for (const Shape& shape : shapes) {
    for (int index : {0, 59, 200, 365}) {
      int reads = 0;
      std::uint64_t records = 0;
      FurtherRecords found;
      auto keys_of = [&](std::uint64_t first, std::uint64_t count, std::vector<int>* keys) {
        ++reads;
        records += count;
        EXPECT_GE(first, kHistoryRecordCount);
        EXPECT_LE(first + count, kRecords);
        EXPECT_LE(count, span_bound);
        keys->clear();
        for (std::uint64_t r = first; r < first + count; ++r) keys->push_back(shape.key(r));
        return Status();
      };
      ASSERT_TRUE(find_further_records(kRecords, index, keys_of, &found).ok());
      EXPECT_LE(reads, bound) << shape.name << " day " << index;
      EXPECT_LE(records, bound + span_bound) << shape.name << " day " << index;
      EXPECT_LE(found.count, static_cast<std::uint64_t>(kMaxEntriesPerDay - 1)) << shape.name;
    }
  }
}

TEST(FurtherRecordsTest, AFailedReadIsTheSearchsFailure) {
  // A file searched by single keys first, and one read as a stretch at once.
  for (std::uint64_t records : {1000, 400}) {
    FurtherRecords found;
    Status s = find_further_records(
        records, 3,
        [](std::uint64_t, std::uint64_t, std::vector<int>*) {
          return Status::error(Status::Code::kCannotRead, "read: I/O error");
        },
        &found);
    EXPECT_FALSE(s.ok()) << records;
    EXPECT_EQ(s.root_cause(), "read: I/O error") << records;
  }
}

class HistoryDatabaseTest : public ::testing::Test {
 protected:
  // The entry shown on `year`-`month`-`day` from the database `bytes`.
  DayEntry entry_on(const std::string& bytes, int year, int month, int day) {
    write_bytes(path_, bytes);
    HistoryDatabase database;
    EXPECT_TRUE(database.open(path_).ok());
    DayEntry entry;
    dosdate_t d;
    d.year = year;
    d.month = month;
    d.day = day;
    EXPECT_TRUE(database.read_entry(d, &entry).ok());
    return entry;
  }
  TempDir dir_;
  std::string path_ = dir_.path() + "/YOREGEN.DBF";
};

// Each year shows the day's next entry, wherever its run lies in a file of
// many further records: its start, its middle, its very end before a part
// of a record, which is no entry.
TEST_F(HistoryDatabaseTest, EachYearShowsTheNextOfTheDaysEntries) {
  std::vector<std::pair<int, int>> days;
  for (int index = 0; index < kDaysInLeapYear; ++index) days.emplace_back(index, index % 7 + 1);
  days[day_index(12, 25)].second = 5;
  days[day_index(12, 31)].second = 3;
  std::string bytes = database_with_entries(days);
  // A part of another 12-31 record at the end.
  HistoryBytes more = encode_history_record(history_entry(12, 31, "2000", "Entry 4 of 12-31."));
  bytes.append(more.begin(), more.begin() + 40);
  struct Case {
    int year, month, day;
    int count, number;
    std::string text;
  } cases[] = {
      {2025, 1, 1, 1, 0, "Event of 1-1."},       {2026, 1, 2, 2, 0, "Event of 1-2."},
      {2027, 1, 2, 2, 1, "Entry 2 of 1-2."},     {2025, 12, 25, 5, 0, "Event of 12-25."},
      {2026, 12, 25, 5, 1, "Entry 2 of 12-25."}, {2029, 12, 25, 5, 4, "Entry 5 of 12-25."},
      {2027, 12, 31, 3, 2, "Entry 3 of 12-31."}, {2028, 12, 31, 3, 0, "Event of 12-31."},
  };
  for (const Case& c : cases) {
    const DayEntry entry = entry_on(bytes, c.year, c.month, c.day);
    EXPECT_EQ(entry.count, c.count) << c.month << "-" << c.day;
    EXPECT_EQ(entry.number, c.number) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(field_text(entry.record.quotation), c.text) << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace yy
