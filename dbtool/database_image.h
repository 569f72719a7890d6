// A history database file as bytes: its records by number, how they are
// named in messages, and whether the file has the size the generator needs.
#ifndef YY_DBTOOL_DATABASE_IMAGE_H_
#define YY_DBTOOL_DATABASE_IMAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/history_record.h"

namespace yy {

inline constexpr std::uintmax_t kHistoryDatabaseSize = kHistoryRecordCount * kHistoryRecordSize;

// How many whole records of the 366 `bytes` holds.
std::size_t whole_records(std::string_view bytes);

// The bytes of record `index`, which must be one of the whole records.
HistoryBytes record_bytes(std::string_view bytes, std::size_t index);

// True for a record of zero bytes only: no day, which the generator never shows.
bool is_blank_record(const HistoryBytes& bytes);

// True for a year as a record holds it and the source gives it: 1 to 4
// characters, digits with a leading minus sign for years before the common era.
bool is_event_year_text(std::string_view year);

// "record 59 (02-29)": the record number and the day it belongs to.
std::string record_label(std::size_t index);

// The message for a file of `size` bytes when that is not 366 x 78.
std::optional<std::string> database_size_problem(std::uintmax_t size);

}  // namespace yy

#endif  // YY_DBTOOL_DATABASE_IMAGE_H_
