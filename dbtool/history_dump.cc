#include "dbtool/history_dump.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "base/fixed_field.h"
#include "base/text_format.h"
#include "dbtool/database_image.h"
#include "dbtool/messages.h"
#include "formats/calendar.h"
#include "formats/history_database.h"
#include "formats/history_record.h"

namespace yy {
namespace {

namespace text = yoredb_text;

// A record to be written: the day it goes under, then classic before
// further records, then its place in the file.
struct DumpLine {
  int day = 0;
  bool further = false;
  std::size_t index = 0;
  recordstruct record;
};

}  // namespace

DatabaseDump dump_history_database(std::string_view bytes, std::uintmax_t file_size) {
  DatabaseDump dump;
  if (auto problem = database_size_problem(file_size)) dump.warnings.push_back(*problem);
  std::vector<DumpLine> lines;
  std::array<bool, kHistoryRecordCount> has_classic{};
  for (std::size_t i = 0; i < whole_records(bytes); ++i) {
    HistoryBytes raw = record_bytes(bytes, i);
    if (is_blank_record(raw)) continue;
    recordstruct r = decode_history_record(raw);
    CalendarDay at = calendar_day_of_index(static_cast<int>(i));
    if (!is_calendar_day(r.month, r.day)) {
      dump.warnings.push_back(about_record(record_label(i), formatted(text::kNoDateLeftOut, r.month, r.day)));
      continue;
    }
    if (r.month != at.month || r.day != at.day) {
      dump.warnings.push_back(
          about_record(record_label(i), formatted(text::kWrittenUnderItsDate, day_text(r.month, r.day).c_str())));
    } else {
      has_classic[i] = true;
    }
    lines.push_back({day_index(r.month, r.day), false, i, r});
  }
  int last_day = 0;
  for (std::size_t i = kHistoryRecordCount; i < kHistoryRecordCount + further_records(bytes); ++i) {
    HistoryBytes raw = record_bytes(bytes, i);
    recordstruct r = decode_history_record(raw);
    const int day = further_record_key(r.month, r.day);
    if (day == kDaysInLeapYear) {
      dump.warnings.push_back(about_record(record_label(i, raw), formatted(text::kNoDateLeftOut, r.month, r.day)));
      continue;
    }
    // Each line goes with its day; a build then puts it where the generator finds it.
    if (day < last_day) dump.warnings.push_back(about_record(record_label(i, raw), text::kWrittenWithItsDay));
    if (!has_classic[static_cast<std::size_t>(day)])
      dump.warnings.push_back(about_record(record_label(i, raw), text::kWrittenAsTheDaysEntry));
    last_day = std::max(last_day, day);
    lines.push_back({day, true, i, r});
  }
  std::stable_sort(lines.begin(), lines.end(), [](const DumpLine& a, const DumpLine& b) {
    return a.day != b.day ? a.day < b.day : a.further < b.further;
  });
  for (const DumpLine& l : lines) {
    dump.text += day_text(l.record.month, l.record.day) + " " + cp437_to_utf8(field_text(l.record.event_year)) + " " +
                 cp437_to_utf8(screen_quotation(l.record)) + "\n";
  }
  return dump;
}

}  // namespace yy
