// Fuzzes the history record's decoding and a day's lookup in a database file.
// Input: two bytes of the day index (taken modulo 366), two bytes of a count
// of filler records (modulo 367) that stand before the rest, the rest being
// the file's own bytes; so that short inputs still reach every index.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "base/fixed_field.h"
#include "formats/history_database.h"
#include "formats/history_record.h"
#include "fuzz/fuzz_check.h"
#include "tests/file_bytes.h"
#include "tests/temp_dir.h"

namespace {

using yy::HistoryBytes;
using yy::kHistoryRecordSize;
using yy::recordstruct;

void check_record(std::span<const std::uint8_t, kHistoryRecordSize> bytes) {
  const recordstruct r = yy::decode_history_record(bytes);
  const HistoryBytes again = yy::encode_history_record(r);
  YY_FUZZ_CHECK(std::equal(again.begin(), again.end(), bytes.begin()));
  YY_FUZZ_CHECK(yy::decode_history_record(again) == r);

  // The year as C's atoi reads the field's text, kept in 16 bits.
  const std::string year = yy::field_text(r.event_year);
  YY_FUZZ_CHECK(year.size() <= r.event_year.size());
  YY_FUZZ_CHECK(yy::event_year_number(r) == static_cast<std::int16_t>(std::atoi(year.c_str())));

  // The quotation less its last character, never reaching past the field.
  const std::string text = yy::field_text(r.quotation);
  const std::string shown = yy::screen_quotation(r);
  YY_FUZZ_CHECK(text.size() <= r.quotation.size());
  YY_FUZZ_CHECK(shown.size() == (text.empty() ? 0 : text.size() - 1));
  YY_FUZZ_CHECK(text.compare(0, shown.size(), shown) == 0);
}

const std::string& database_path() {
  static const yy::TempDir dir;
  static const std::string path = dir.path() + "/YOREGEN.DBF";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int index = ((data[0] << 8) | data[1]) % static_cast<int>(yy::kHistoryRecordCount);
  const std::size_t fillers = static_cast<std::size_t>((data[2] << 8) | data[3]) % (yy::kHistoryRecordCount + 1);
  std::string file;
  file.reserve(fillers * kHistoryRecordSize + size);
  for (std::size_t i = 0; i < fillers; ++i) {
    std::string filler(kHistoryRecordSize, static_cast<char>('a' + i % 26));
    filler[0] = static_cast<char>(1 + i % 12);
    file += filler;
  }
  file.append(reinterpret_cast<const char*>(data) + 4, size - 4);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());

  for (std::size_t at = fillers * kHistoryRecordSize; at + kHistoryRecordSize <= file.size();
       at += kHistoryRecordSize) {
    check_record(std::span<const std::uint8_t, kHistoryRecordSize>(bytes + at, kHistoryRecordSize));
  }

  // The day's record is the bytes at its offset, or all zero when the file
  // does not hold the whole record.
  yy::write_bytes(database_path(), file);
  yy::HistoryDatabase db;
  YY_FUZZ_CHECK(db.open(database_path()).ok());
  yy::recordstruct record;
  YY_FUZZ_CHECK(db.read(index, &record).ok());
  const HistoryBytes got = yy::encode_history_record(record);
  const std::size_t offset = static_cast<std::size_t>(index) * kHistoryRecordSize;
  if (offset + kHistoryRecordSize <= file.size()) {
    YY_FUZZ_CHECK(std::equal(got.begin(), got.end(), bytes + offset));
  } else {
    YY_FUZZ_CHECK(std::all_of(got.begin(), got.end(), [](std::uint8_t b) { return b == 0; }));
  }
  return 0;
}
