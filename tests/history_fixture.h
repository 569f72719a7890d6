// Small history databases for tests: 366 records, each day's own, or bent
// into the shapes a damaged file can take.
#ifndef YY_TESTS_HISTORY_FIXTURE_H_
#define YY_TESTS_HISTORY_FIXTURE_H_

#include <string>

#include "formats/calendar.h"
#include "formats/history_record.h"
#include "base/fixed_field.h"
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

}  // namespace yy

#endif  // YY_TESTS_HISTORY_FIXTURE_H_
