// The history database file: where it lies beside the program, and finding
// the entry of one day in it. The file holds the 366 classic records, one a
// day in day-index order, then any further records of the same layout in
// day-index order, a day's in the order of its source.
#ifndef YY_FORMATS_HISTORY_DATABASE_H_
#define YY_FORMATS_HISTORY_DATABASE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dos_date.h"
#include "base/file.h"
#include "base/status.h"
#include "formats/history_record.h"

namespace yy {

// The size of the classic records, all a reader of the one-entry layout knows.
inline constexpr std::uint64_t kClassicDatabaseSize = kHistoryRecordCount * kHistoryRecordSize;

// The path of the file `base`.`ext`, upper case, in the folder of
// `input_path` (the program's own path); the folder keeps its case.
std::string find_dbase(std::string_view base, std::string_view ext, const std::string& input_path);

// The day index a further record is sorted by: its own day's, or 366 (after
// every day) for a record that names no day of the calendar.
int further_record_key(int month, int day);

// The further records of one day: record numbers [first, first + count).
struct FurtherRecords {
  std::uint64_t first = 0;
  std::uint64_t count = 0;
};

// The keys (further_record_key) of the records [first, first + count), one
// a record, into `*keys`; a record the file no longer holds sorts after
// every day (366).
using ReadKeys = std::function<Status(std::uint64_t first, std::uint64_t count, std::vector<int>* keys)>;

// The stretch of further records that the binary search narrows to by
// single keys before it reads the rest of its way at once: a few kilobytes.
inline constexpr std::uint64_t kSearchSpanRecords = 64;

// The further records of the day `index` among the `record_count` whole
// records of a file, found by binary search over the records from 366 up:
// `keys_of` is asked for one key at a time until at most
// kSearchSpanRecords records are left, then once for those and the
// kMaxEntriesPerDay - 1 after them, where the day's run ends. At most
// kMaxEntriesPerDay - 1 are counted, so that what is read grows with the
// logarithm of the file's size alone, whatever its records hold.
Status find_further_records(std::uint64_t record_count, int index, const ReadKeys& keys_of, FurtherRecords* out);

// The entry a run shows on a day.
struct DayEntry {
  recordstruct record;  // all zero when the day has no entry
  int number = 0;       // its place among the day's entries, from 0 (the classic record)
  int count = 0;        // the day's entries; 0 when its classic record is another day's or none
};

// The database, held open for the whole run.
class HistoryDatabase {
 public:
  HistoryDatabase() = default;
  HistoryDatabase(const HistoryDatabase&) = delete;
  HistoryDatabase& operator=(const HistoryDatabase&) = delete;

  // Opens the file for reading; a folder is no database.
  Status open(const std::string& path);

  // Record number `index` in `*out`; all zero when the file is too short to
  // hold it. Any other failure to read (the file a folder, an I/O error)
  // is a failure, not a missing record.
  Status read(std::uint64_t index, recordstruct* out) const;

  // The entry shown on `d`: the classic record of its day when that is the
  // day's, then, when the day has further records, the one of them that
  // day_occurrence and shown_entry choose. A part of a record at the end of
  // the file is no record. The shown record is returned as read: a caller
  // checks that it is the day's, as of a classic record.
  Status read_entry(const dosdate_t& d, DayEntry* out) const;

  // The open file as its descriptor said when it was opened, which stays
  // the file by its device and inode; `exists` false when none is open.
  const FileInfo& info() const { return info_; }

 private:
  File datafile_;
  FileInfo info_;
  std::uint64_t record_count_ = 0;  // whole records when opened
};

}  // namespace yy

#endif  // YY_FORMATS_HISTORY_DATABASE_H_
