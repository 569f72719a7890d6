// Fuzzes the history source compiler over any text: a source it takes
// without a problem gives a whole database, classic records and further
// ones, whose dump compiles back to the same bytes. Input: the source text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dbtool/history_dump.h"
#include "dbtool/history_source.h"
#include "formats/calendar.h"
#include "formats/history_record.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const yy::CompiledSource compiled = yy::compile_history_source(text);
  (void)yy::missing_days_warning(compiled.missing_days);

  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  int last_line = 0;
  for (const yy::SourceProblem& p : compiled.problems) {
    YY_FUZZ_CHECK(p.line >= 1 && p.line <= lines && p.line >= last_line);
    YY_FUZZ_CHECK(!p.what.empty());
    last_line = p.line;
  }
  YY_FUZZ_CHECK(std::is_sorted(compiled.missing_days.begin(), compiled.missing_days.end()));
  if (!compiled.problems.empty()) {
    YY_FUZZ_CHECK(compiled.database.empty());
    return 0;
  }

  const std::string& db = compiled.database;
  YY_FUZZ_CHECK(db.size() >= yy::kHistoryRecordCount * yy::kHistoryRecordSize);
  YY_FUZZ_CHECK(db.size() % yy::kHistoryRecordSize == 0);
  // A day with no entry is all zero; every other record sits at its own day's place.
  for (std::size_t i = 0; i < yy::kHistoryRecordCount; ++i) {
    const std::string_view record = std::string_view(db).substr(i * yy::kHistoryRecordSize, yy::kHistoryRecordSize);
    const bool missing =
        std::binary_search(compiled.missing_days.begin(), compiled.missing_days.end(), static_cast<int>(i));
    if (missing) {
      YY_FUZZ_CHECK(record.find_first_not_of('\0') == std::string_view::npos);
    } else {
      const int month = static_cast<std::uint8_t>(record[0]);
      const int day = static_cast<std::uint8_t>(record[1]);
      YY_FUZZ_CHECK(month >= 1 && month <= 12 && day >= 1 && day <= 31);
      YY_FUZZ_CHECK(yy::day_index(month, day) == static_cast<int>(i));
    }
  }

  const yy::DatabaseDump dump = yy::dump_history_database(db, db.size());
  YY_FUZZ_CHECK(dump.warnings.empty());
  const yy::CompiledSource again = yy::compile_history_source(dump.text);
  YY_FUZZ_CHECK(again.problems.empty());
  YY_FUZZ_CHECK(again.database == db);
  YY_FUZZ_CHECK(again.missing_days == compiled.missing_days);
  return 0;
}
