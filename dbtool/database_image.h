// A history database file as bytes: its classic and further records by
// number, how they are named in messages, and whether the file has a size
// the generator reads whole.
#ifndef YY_DBTOOL_DATABASE_IMAGE_H_
#define YY_DBTOOL_DATABASE_IMAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/entry_rotation.h"
#include "formats/history_record.h"

namespace yy {

// The classic records alone: a whole database of the one-entry layout.
inline constexpr std::uintmax_t kHistoryDatabaseSize = kHistoryRecordCount * kHistoryRecordSize;
// The largest database: kMaxEntriesPerDay entries for every day.
inline constexpr std::uintmax_t kMaxHistoryDatabaseSize = kHistoryDatabaseSize * kMaxEntriesPerDay;

// How many whole records of the 366 classic ones `bytes` holds.
std::size_t whole_records(std::string_view bytes);

// How many whole further records, past the classic ones, `bytes` holds.
std::size_t further_records(std::string_view bytes);

// The bytes of record `index`, which must be one of the whole records.
HistoryBytes record_bytes(std::string_view bytes, std::size_t index);

// True for a record of zero bytes only: no day, which the generator never shows.
bool is_blank_record(const HistoryBytes& bytes);

// True for a year as a record holds it and the source gives it: 1 to 4
// characters, digits with a leading minus sign for years before the common era.
bool is_event_year_text(std::string_view year);

// "record 59 (02-29)": the record number and the day it belongs to, for a
// classic record the day of its place, for a further one the day it names
// ("record 400" alone when that is no day of the calendar).
std::string record_label(std::size_t index, const HistoryBytes& bytes);
// The label of a classic record, by its place alone.
std::string record_label(std::size_t index);
// `what` said of the record labelled `label`: "record 59 (02-29): what".
std::string about_record(const std::string& label, const std::string& what);

// What is wrong with the size of a file of `size` bytes: shorter than the
// classic records, a part of a record at its end, or longer than
// kMaxHistoryDatabaseSize (of which only so much is read); none for a sound one.
std::optional<std::string> database_size_problem(std::uintmax_t size);

}  // namespace yy

#endif  // YY_DBTOOL_DATABASE_IMAGE_H_
