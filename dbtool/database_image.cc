#include "dbtool/database_image.h"

#include <algorithm>

#include "base/text_format.h"
#include "dbtool/messages.h"
#include "formats/calendar.h"

namespace yy {

namespace text = yoredb_text;

std::size_t whole_records(std::string_view bytes) {
  return std::min(bytes.size() / kHistoryRecordSize, kHistoryRecordCount);
}

std::size_t further_records(std::string_view bytes) { return bytes.size() / kHistoryRecordSize - whole_records(bytes); }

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
  return formatted(text::kRecordOfDay, index, day_text(d.month, d.day).c_str());
}

std::string record_label(std::size_t index, const HistoryBytes& bytes) {
  if (index < kHistoryRecordCount) return record_label(index);
  const int month = bytes[0], day = bytes[1];
  return is_calendar_day(month, day) ? formatted(text::kRecordOfDay, index, day_text(month, day).c_str())
                                     : formatted(text::kRecord, index);
}

std::string about_record(const std::string& label, const std::string& what) {
  return formatted(text::kAboutRecord, label.c_str(), what.c_str());
}

std::optional<std::string> database_size_problem(std::uintmax_t size) {
  if (size < kHistoryDatabaseSize) return formatted(text::kDatabaseTooShort, size, kHistoryDatabaseSize);
  if (size > kMaxHistoryDatabaseSize) {
    return formatted(text::kDatabaseTooLong, size, kMaxHistoryDatabaseSize, kMaxEntriesPerDay);
  }
  if (std::uintmax_t part = (size - kHistoryDatabaseSize) % kHistoryRecordSize; part != 0) {
    return formatted(text::kPartOfRecord, size, part, kHistoryRecordSize);
  }
  return std::nullopt;
}

}  // namespace yy
