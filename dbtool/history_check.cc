#include "dbtool/history_check.h"

#include <algorithm>
#include <functional>
#include <span>

#include "base/cp437.h"
#include "base/fixed_field.h"
#include "base/text_format.h"
#include "dbtool/board_code_warning.h"
#include "dbtool/database_image.h"
#include "dbtool/messages.h"
#include "dbtool/year_warning.h"
#include "formats/calendar.h"
#include "formats/entry_rotation.h"
#include "formats/history_database.h"
#include "formats/history_record.h"

namespace yy {
namespace {

namespace text = yoredb_text;

bool has_terminator(std::span<const char> field) { return std::find(field.begin(), field.end(), '\0') != field.end(); }

// The problems of a record's year and text, which a classic and a further
// record share.
void check_fields(const recordstruct& r, const std::function<void(const std::string&)>& problem) {
  if (!has_terminator(r.event_year)) {
    problem(text::kYearNoTerminator);
  } else if (std::string year = field_text(r.event_year); !is_event_year_text(year)) {
    problem(formatted(text::kYearNotNumber, cp437_to_utf8(year).c_str()));
  }
  std::string text = field_text(r.quotation);
  // The screens copy the text into the display file as it stands: an escape
  // byte starts a terminal code, and 0x1A ends the file for many readers.
  // Each is named, so that one fix of the source finds them all.
  std::vector<std::string> controls;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b != 0x7F) continue;
    controls.push_back(formatted(text::kControlByteAt, static_cast<unsigned>(b), i + 1));
  }
  if (controls.size() == 1) {
    problem(formatted(text::kOneControlByte, controls[0].c_str()));
  } else if (!controls.empty()) {
    std::string each;
    for (const std::string& c : controls) each += (each.empty() ? "" : text::kListSeparator) + c;
    problem(formatted(text::kControlBytes, controls.size(), each.c_str()));
  }
  if (!has_terminator(r.quotation)) {
    problem(text::kTextNoTerminator);
  } else if (text.empty() || text == ".") {
    problem(text::kTextEmpty);
  } else if (text.back() != '.') {
    problem(formatted(text::kNoFullStop, glyph_utf8(static_cast<std::uint8_t>(text.back())).c_str()));
  }
}

void check_classic_record(std::size_t index, const HistoryBytes& raw, std::vector<std::string>* problems) {
  auto problem = [&](const std::string& what) { problems->push_back(about_record(record_label(index), what)); };
  if (is_blank_record(raw)) {
    problem(text::kBlankClassicRecord);
    return;
  }
  recordstruct r = decode_history_record(raw);
  CalendarDay at = calendar_day_of_index(static_cast<int>(index));
  if (r.month != at.month || r.day != at.day) problem(formatted(text::kOtherDaysRecord, r.month, r.day));
  check_fields(r, problem);
}

// The further records, in the order the generator's search needs.
class FurtherRecordCheck {
 public:
  FurtherRecordCheck(std::string_view bytes, std::vector<std::string>* problems) : bytes_(bytes), problems_(problems) {}

  void check(std::size_t index) {
    const HistoryBytes raw = record_bytes(bytes_, index);
    auto problem = [&](const std::string& what) { problems_->push_back(about_record(record_label(index, raw), what)); };
    const recordstruct r = decode_history_record(raw);
    const int key = further_record_key(r.month, r.day);
    if (is_blank_record(raw)) {
      problem(text::kBlankFurtherRecord);
      return;
    }
    if (key == kDaysInLeapYear) {
      problem(formatted(text::kNoDayOfCalendar, r.month, r.day));
    } else if (key < last_key_) {
      const CalendarDay last = calendar_day_of_index(last_key_);
      problem(formatted(text::kOutOfOrder, day_text(last.month, last.day).c_str()));
    } else {
      if (key != last_key_) day_entries_ = 1;
      const HistoryBytes classic = record_bytes(bytes_, static_cast<std::size_t>(key));
      if (classic[0] != r.month || classic[1] != r.day) {
        problem(text::kNoClassicRecord);
      } else if (++day_entries_ > kMaxEntriesPerDay) {
        problem(formatted(text::kPastTheMost, day_entries_, kMaxEntriesPerDay));
      }
    }
    if (key != kDaysInLeapYear) last_key_ = std::max(last_key_, key);
    check_fields(r, problem);
  }

 private:
  std::string_view bytes_;
  std::vector<std::string>* problems_;
  int last_key_ = 0;     // the latest day among the records so far
  int day_entries_ = 1;  // that day's entries so far, its classic record included
};

}  // namespace

std::vector<std::string> check_history_database(std::string_view bytes, std::uintmax_t file_size) {
  std::vector<std::string> problems;
  if (auto problem = database_size_problem(file_size)) problems.push_back(*problem);
  for (std::size_t i = 0; i < whole_records(bytes); ++i) check_classic_record(i, record_bytes(bytes, i), &problems);
  FurtherRecordCheck further(bytes, &problems);
  for (std::size_t i = 0; i < further_records(bytes); ++i) further.check(kHistoryRecordCount + i);
  return problems;
}

std::vector<std::string> history_database_warnings(std::string_view bytes) {
  std::vector<std::string> warnings;
  const std::size_t records = whole_records(bytes) + further_records(bytes);
  for (std::size_t i = 0; i < records; ++i) {
    HistoryBytes raw = record_bytes(bytes, i);
    if (is_blank_record(raw)) continue;
    const recordstruct record = decode_history_record(raw);
    if (std::optional<std::string> w = year_warning(record)) warnings.push_back(about_record(record_label(i, raw), *w));
    for (const std::string& w : board_code_warnings(record)) warnings.push_back(about_record(record_label(i, raw), w));
  }
  return warnings;
}

}  // namespace yy
