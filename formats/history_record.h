// One 78-byte record of the history database and its byte layout.
#ifndef YY_FORMATS_HISTORY_RECORD_H_
#define YY_FORMATS_HISTORY_RECORD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace yy {

inline constexpr std::size_t kHistoryRecordSize = 78;
inline constexpr std::size_t kHistoryRecordCount = 366;
using HistoryBytes = std::array<std::uint8_t, kHistoryRecordSize>;

struct recordstruct {
  std::uint8_t month = 0;            // offset 0, 1-12
  std::uint8_t day = 0;              // offset 1, 1-31
  std::array<char, 5> event_year{};  // offset 2, zero-terminated decimal text
  std::array<char, 71> quotation{};  // offset 7, zero-terminated CP437 text

  friend bool operator==(const recordstruct&, const recordstruct&) = default;
};

HistoryBytes encode_history_record(const recordstruct& record);
recordstruct decode_history_record(std::span<const std::uint8_t, kHistoryRecordSize> bytes);

// The event year's numeric value as C's atoi reads it (leading blanks,
// optional sign, digits up to the first other byte; none gives 0), kept in
// 16 bits.
std::int16_t event_year_number(const recordstruct& record);

// The quotation as the screens show it: its last character dropped.
std::string screen_quotation(const recordstruct& record);

}  // namespace yy

#endif  // YY_FORMATS_HISTORY_RECORD_H_
