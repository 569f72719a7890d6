#include "dbtool/database_image.h"

#include <algorithm>

#include "formats/calendar.h"

namespace yy {

std::size_t whole_records(std::string_view bytes) {
  return std::min(bytes.size() / kHistoryRecordSize, kHistoryRecordCount);
}

HistoryBytes record_bytes(std::string_view bytes, std::size_t index) {
  HistoryBytes out{};
  std::string_view rec = bytes.substr(index * kHistoryRecordSize, kHistoryRecordSize);
  std::transform(rec.begin(), rec.end(), out.begin(), [](char c) { return static_cast<std::uint8_t>(c); });
  return out;
}

bool is_blank_record(const HistoryBytes& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

bool is_event_year_text(std::string_view year) {
  if (year.size() > 4) return false;
  if (year.starts_with('-')) year.remove_prefix(1);
  return !year.empty() && std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string record_label(std::size_t index) {
  CalendarDay d = calendar_day_of_index(static_cast<int>(index));
  return "record " + std::to_string(index) + " (" + day_text(d.month, d.day) + ")";
}

std::optional<std::string> database_size_problem(std::uintmax_t size) {
  if (size == kHistoryDatabaseSize) return std::nullopt;
  return std::to_string(size) + " bytes, not " + std::to_string(kHistoryDatabaseSize) +
         " (366 records of 78 bytes)";
}

}  // namespace yy
