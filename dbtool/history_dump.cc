#include "dbtool/history_dump.h"

#include "formats/calendar.h"
#include "dbtool/database_image.h"
#include "formats/history_record.h"
#include "base/cp437.h"
#include "base/fixed_field.h"

namespace yy {

DatabaseDump dump_history_database(std::string_view bytes, std::uintmax_t file_size) {
  DatabaseDump dump;
  if (auto problem = database_size_problem(file_size)) dump.warnings.push_back(*problem);
  for (std::size_t i = 0; i < whole_records(bytes); ++i) {
    HistoryBytes raw = record_bytes(bytes, i);
    if (is_blank_record(raw)) continue;
    recordstruct r = decode_history_record(raw);
    CalendarDay at = calendar_day_of_index(static_cast<int>(i));
    if (!is_calendar_day(r.month, r.day)) {
      dump.warnings.push_back(record_label(i) + ": month " + std::to_string(r.month) + " day " +
                              std::to_string(r.day) + " is no date, left out");
      continue;
    }
    if (r.month != at.month || r.day != at.day) {
      dump.warnings.push_back(record_label(i) + ": dated " + day_text(r.month, r.day) +
                              ", written under that date");
    }
    dump.text += day_text(r.month, r.day) + " " + cp437_to_utf8(field_text(r.event_year)) + " " +
                 cp437_to_utf8(screen_quotation(r)) + "\n";
  }
  return dump;
}

}  // namespace yy
