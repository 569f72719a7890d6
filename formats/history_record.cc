#include "formats/history_record.h"

#include <algorithm>

#include "base/fixed_field.h"

namespace yy {
namespace {

constexpr std::size_t kMonthOffset = 0;
constexpr std::size_t kDayOffset = 1;
constexpr std::size_t kEventYearOffset = 2;
constexpr std::size_t kQuotationOffset = 7;

}  // namespace

HistoryBytes encode_history_record(const recordstruct& record) {
  HistoryBytes out{};
  out[kMonthOffset] = record.month;
  out[kDayOffset] = record.day;
  for (std::size_t i = 0; i < record.event_year.size(); ++i)
    out[kEventYearOffset + i] = static_cast<std::uint8_t>(record.event_year[i]);
  for (std::size_t i = 0; i < record.quotation.size(); ++i)
    out[kQuotationOffset + i] = static_cast<std::uint8_t>(record.quotation[i]);
  return out;
}

recordstruct decode_history_record(std::span<const std::uint8_t, kHistoryRecordSize> bytes) {
  recordstruct r;
  r.month = bytes[kMonthOffset];
  r.day = bytes[kDayOffset];
  for (std::size_t i = 0; i < r.event_year.size(); ++i)
    r.event_year[i] = static_cast<char>(bytes[kEventYearOffset + i]);
  for (std::size_t i = 0; i < r.quotation.size(); ++i) r.quotation[i] = static_cast<char>(bytes[kQuotationOffset + i]);
  return r;
}

std::int16_t event_year_number(const recordstruct& record) {
  std::string text = field_text(record.event_year);
  std::size_t i = 0;
  auto is_blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;  // at most five digits fit the field, so this cannot overflow
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return static_cast<std::int16_t>(negative ? -value : value);
}

std::string screen_quotation(const recordstruct& record) {
  std::string text = field_text(record.quotation);
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace yy
