// Small history databases for tests: 366 records, each day's own, with
// further entries for some days, or bent into the shapes a damaged file can take.
#ifndef YY_TESTS_HISTORY_FIXTURE_H_
#define YY_TESTS_HISTORY_FIXTURE_H_

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/fixed_field.h"
#include "formats/calendar.h"
#include "formats/history_record.h"
#include "tests/file_bytes.h"

namespace yy {

inline recordstruct history_entry(int month, int day, const std::string& year, const std::string& text) {
  recordstruct r;
  r.month = static_cast<std::uint8_t>(month);
  r.day = static_cast<std::uint8_t>(day);
  set_field_text(r.event_year, year);
  set_field_text(r.quotation, text);
  return r;
}

// The bytes of a full database whose every record is its own day's, with
// event year 1900 and the text "Event of M-D." (stored full stop included).
inline std::string full_database() {
  std::string bytes;
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= days_in_month(m); ++d) {
      HistoryBytes b = encode_history_record(
          history_entry(m, d, "1900", "Event of " + std::to_string(m) + "-" + std::to_string(d) + "."));
      bytes.append(b.begin(), b.end());
    }
  }
  return bytes;
}

// `bytes` with the record at `index` replaced by `record`.
inline std::string with_record(std::string bytes, int index, const recordstruct& record) {
  HistoryBytes b = encode_history_record(record);
  bytes.replace(static_cast<std::size_t>(index) * kHistoryRecordSize, kHistoryRecordSize,
                std::string(b.begin(), b.end()));
  return bytes;
}

// full_database() with further records: for each day index in
// `entries_of_day` as many entries in all, the further ones with event year
// 2000 and the texts "Entry 2 of M-D." and on, in day-index order as a
// build writes them.
inline std::string database_with_entries(const std::vector<std::pair<int, int>>& entries_of_day) {
  std::string bytes = full_database();
  std::vector<std::pair<int, int>> days = entries_of_day;
  std::sort(days.begin(), days.end());
  for (const auto& [index, entries] : days) {
    CalendarDay d = calendar_day_of_index(index);
    for (int k = 2; k <= entries; ++k) {
      HistoryBytes b = encode_history_record(history_entry(
          d.month, d.day, "2000",
          "Entry " + std::to_string(k) + " of " + std::to_string(d.month) + "-" + std::to_string(d.day) + "."));
      bytes.append(b.begin(), b.end());
    }
  }
  return bytes;
}

}  // namespace yy

#endif  // YY_TESTS_HISTORY_FIXTURE_H_
