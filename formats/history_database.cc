#include "formats/history_database.h"

#include <algorithm>
#include <cctype>

#include "base/file_system.h"
#include "formats/calendar.h"
#include "formats/entry_rotation.h"

namespace yy {

std::string find_dbase(std::string_view base, std::string_view ext, const std::string& input_path) {
  // All before the program's own name, its last separator kept: on Windows
  // "C:\BBS\", "C:" and "C:/BBS/" alike.
  std::string path = input_path.substr(0, input_path.size() - base_name(input_path).size());
  std::string name = std::string(base) + "." + std::string(ext);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return path + name;
}

int further_record_key(int month, int day) {
  return is_calendar_day(month, day) ? day_index(month, day) : kDaysInLeapYear;
}

Status find_further_records(std::uint64_t record_count, int index, const ReadKeys& keys_of, FurtherRecords* out) {
  *out = FurtherRecords{};
  if (record_count <= kHistoryRecordCount) return Status();
  std::vector<int> keys;
  // The first further record whose key is at least the day's, narrowed by
  // single keys to a short stretch [low, high].
  std::uint64_t low = kHistoryRecordCount, high = record_count;
  while (high - low > kSearchSpanRecords) {
    const std::uint64_t mid = low + (high - low) / 2;
    if (Status s = keys_of(mid, 1, &keys); !s.ok()) return s;
    keys.resize(1, kDaysInLeapYear);
    if (keys[0] < index) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // The rest of the search, and the day's run from wherever it starts in
  // the stretch, with the keys read at once.
  const std::uint64_t span_first = low;
  const std::uint64_t span_end = std::min<std::uint64_t>(record_count, high + (kMaxEntriesPerDay - 1));
  if (Status s = keys_of(span_first, span_end - span_first, &keys); !s.ok()) return s;
  keys.resize(static_cast<std::size_t>(span_end - span_first), kDaysInLeapYear);
  auto key_at = [&](std::uint64_t record) { return keys[static_cast<std::size_t>(record - span_first)]; };
  while (low < high) {
    const std::uint64_t mid = low + (high - low) / 2;
    if (key_at(mid) < index) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // The end of the day's run, looked for only as far as a day's entries go.
  const std::uint64_t first = low;
  high = std::min<std::uint64_t>(record_count, first + (kMaxEntriesPerDay - 1));
  while (low < high) {
    const std::uint64_t mid = low + (high - low) / 2;
    if (key_at(mid) <= index) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  out->first = first;
  out->count = low - first;
  return Status();
}

Status HistoryDatabase::open(const std::string& path) {
  if (Status s = File::open(path, File::Mode::kReadFile, &datafile_); !s.ok()) return s;
  // A folder opens for reading but holds no records: no database at all.
  FileInfo info;
  if (Status s = datafile_.info_when_opened(&info); !s.ok()) return s;
  if (info.directory) return Status::error(Status::Code::kCannotOpen, "open " + path + ": a folder");
  info_ = info;
  record_count_ = info.size / kHistoryRecordSize;
  return Status();
}

Status HistoryDatabase::read(std::uint64_t index, recordstruct* out) const {
  HistoryBytes bytes{};
  std::size_t got = 0;
  const std::uint64_t offset = index * kHistoryRecordSize;
  *out = recordstruct{};
  if (Status s = datafile_.read_at(offset, reinterpret_cast<char*>(bytes.data()), bytes.size(), &got); !s.ok()) {
    return s;
  }
  // A part of a record is no record: the dates cannot match and nothing is written.
  if (got == bytes.size()) *out = decode_history_record(bytes);
  return Status();
}

Status HistoryDatabase::read_entry(const dosdate_t& d, DayEntry* out) const {
  *out = DayEntry{};
  const int index = day_index(d.month, d.day);
  recordstruct classic;
  if (Status s = read(static_cast<std::uint64_t>(index), &classic); !s.ok()) return s;
  out->record = classic;
  // A day whose classic record is not its own has no entry, whatever follows.
  if (classic.month != d.month || classic.day != d.day) return Status();
  // A single key is read as the record's month and day alone; a stretch of
  // them as whole records, kept, since the shown one is among them.
  std::string span;
  std::uint64_t span_first = 0;
  auto keys_of = [&](std::uint64_t first, std::uint64_t count, std::vector<int>* keys) {
    keys->assign(static_cast<std::size_t>(count), kDaysInLeapYear);
    std::string bytes(static_cast<std::size_t>(count == 1 ? 2 : count * kHistoryRecordSize), '\0');
    std::size_t got = 0;
    if (Status s = datafile_.read_at(first * kHistoryRecordSize, bytes.data(), bytes.size(), &got); !s.ok()) return s;
    // The file shrank since it was opened: what is gone keeps the key 366.
    for (std::size_t i = 0; i < keys->size() && i * kHistoryRecordSize + 2 <= got; ++i) {
      const auto* date = reinterpret_cast<const unsigned char*>(bytes.data() + i * kHistoryRecordSize);
      (*keys)[i] = further_record_key(date[0], date[1]);
    }
    if (count > 1) {
      bytes.resize(got - got % kHistoryRecordSize);
      span = std::move(bytes);
      span_first = first;
    }
    return Status();
  };
  FurtherRecords further;
  if (Status s = find_further_records(record_count_, index, keys_of, &further); !s.ok()) return s;
  out->count = 1 + static_cast<int>(further.count);
  out->number = shown_entry(day_occurrence(d.year, d.month, d.day), out->count);
  if (out->number == 0) return Status();
  const std::uint64_t shown = further.first + static_cast<std::uint64_t>(out->number - 1);
  if (shown >= span_first && (shown - span_first + 1) * kHistoryRecordSize <= span.size()) {
    HistoryBytes bytes;
    const char* at = span.data() + (shown - span_first) * kHistoryRecordSize;
    std::copy_n(reinterpret_cast<const unsigned char*>(at), bytes.size(), bytes.begin());
    out->record = decode_history_record(bytes);
    return Status();
  }
  return read(shown, &out->record);
}

}  // namespace yy
