#include "dbtool/history_source.h"

#include <array>
#include <optional>

#include "base/cp437.h"
#include "base/fixed_field.h"
#include "base/text_format.h"
#include "base/utf8.h"
#include "base/visible_text.h"
#include "dbtool/board_code_warning.h"
#include "dbtool/database_image.h"
#include "dbtool/messages.h"
#include "dbtool/year_warning.h"
#include "formats/calendar.h"
#include "formats/entry_rotation.h"
#include "formats/history_record.h"

namespace yy {
namespace {

namespace text = yoredb_text;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && (is_blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

// The word at the start of `*rest`; `*rest` moves past it and the blanks after it.
std::string_view take_word(std::string_view* rest) {
  std::size_t end = 0;
  while (end < rest->size() && !is_blank((*rest)[end])) ++end;
  std::string_view word = rest->substr(0, end);
  while (end < rest->size() && is_blank((*rest)[end])) ++end;
  rest->remove_prefix(end);
  return word;
}

bool is_date_form(std::string_view w) {
  return w.size() == 5 && is_digit(w[0]) && is_digit(w[1]) && w[2] == '-' && is_digit(w[3]) && is_digit(w[4]);
}

// What is wrong with character `bad_at` (0-based) of `text`, all of whose
// characters before it are well formed.
std::string character_problem(std::string_view text, std::size_t bad_at) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < bad_at; ++k) next_utf8(text, &i);
  const std::size_t place = bad_at + 1;
  const std::size_t start = i;
  std::optional<char32_t> c = next_utf8(text, &i);
  if (!c) return formatted(text::kNotUtf8, place, static_cast<unsigned>(static_cast<unsigned char>(text[start])));
  const auto code = static_cast<unsigned>(*c);
  // Control characters are named by number alone, never written out.
  bool printable = *c >= 0x20 && *c != 0x7F && !(*c >= 0x80 && *c < 0xA0);
  if (!printable) return formatted(text::kNotCp437, place, code);
  return formatted(text::kNotCp437Shown, place, code, std::string(text.substr(start, i - start)).c_str());
}

struct SourceCompiler {
  CompiledSource result;
  // Each day's entries, in the order of the sources and their lines.
  std::array<std::vector<recordstruct>, kHistoryRecordCount> entries{};
  std::array<bool, kHistoryRecordCount> local_day{};  // a local source gives the day
  std::array<int, kHistoryRecordCount> in_source{};   // the day's good entries in the source being read
  std::size_t source = 0;
  bool local = false;

  void problem(int line, std::string what) {
    if (result.problem_count++ < kMaxKeptProblems) result.problems.push_back({line, std::move(what), source});
  }

  void warning(int line, std::string what) {
    if (result.warning_count++ < kMaxKeptProblems) result.warnings.push_back({line, std::move(what), source});
  }

  void start_source(std::size_t number, bool is_local) {
    source = number;
    local = is_local;
    in_source.fill(0);
  }

  void add_line(int line, std::string_view text) {
    std::string_view rest = trim(text);
    if (rest.empty() || rest.front() == '#') return;
    std::string_view date = take_word(&rest);
    std::string_view year = take_word(&rest);
    if (!is_date_form(date) || year.empty()) {
      problem(line, text::kMalformedLine);
      return;
    }
    bool good = true;
    int month = (date[0] - '0') * 10 + (date[1] - '0');
    int day = (date[3] - '0') * 10 + (date[4] - '0');
    int index = -1;
    if (!is_calendar_day(month, day)) {
      problem(line, formatted(text::kNoSuchDate, std::string(date).c_str()));
      good = false;
    } else {
      index = day_index(month, day);
    }
    if (!is_event_year_text(year)) {
      // Shown here already, as a zero byte would end the format's text.
      problem(line, formatted(text::kBadYear, visible_text(year).c_str()));
      good = false;
    } else {
      recordstruct as_stored;
      set_field_text(as_stored.event_year, year);
      if (std::optional<std::string> w = year_warning(as_stored)) warning(line, std::move(*w));
    }
    std::optional<std::string> stored;
    if (rest.empty()) {
      problem(line, text::kNoText);
    } else {
      std::size_t bad_at = 0;
      stored = utf8_to_cp437_text(rest, &bad_at);
      if (!stored) {
        problem(line, character_problem(rest, bad_at));
      } else if (stored->size() > kMaxEventTextLength) {
        problem(line, formatted(text::kTextTooLong, stored->size(), kMaxEventTextLength));
        stored.reset();
      }
    }
    if (!good || !stored) return;
    for (std::string& w : board_code_warnings(*stored)) warning(line, std::move(w));
    const std::size_t slot = static_cast<std::size_t>(index);
    // The local sources together, or a source on its own, give a day at most
    // the entries that a run shows; beyond them the source is wrong, not cut.
    const bool kept = local || !local_day[slot];
    const int given = kept ? static_cast<int>(entries[slot].size()) : in_source[slot];
    if (given >= kMaxEntriesPerDay) {
      problem(line, formatted(text::kDayFull, std::string(date).c_str(), kMaxEntriesPerDay));
      return;
    }
    ++in_source[slot];
    if (!kept) return;  // the board's own entries take this day
    if (local) local_day[slot] = true;
    recordstruct r;
    r.month = static_cast<std::uint8_t>(month);
    r.day = static_cast<std::uint8_t>(day);
    set_field_text(r.event_year, year);
    // The generator drops the stored text's last character and writes its own full stop.
    set_field_text(r.quotation, *stored + ".");
    entries[slot].push_back(r);
  }

  void add_text(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int line = 0;
    while (!text.empty()) {
      std::size_t end = text.find('\n');
      add_line(++line, text.substr(0, end));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
  }

  void finish() {
    std::size_t further = 0;
    for (std::size_t i = 0; i < kHistoryRecordCount; ++i) {
      if (entries[i].empty()) result.missing_days.push_back(static_cast<int>(i));
      further += entries[i].empty() ? 0 : entries[i].size() - 1;
    }
    if (result.problem_count != 0) return;
    result.database.reserve(kHistoryDatabaseSize + further * kHistoryRecordSize);
    auto append = [this](const recordstruct& r) {
      HistoryBytes b = encode_history_record(r);
      result.database.append(b.begin(), b.end());
    };
    // The first entry of each day is its classic record, all zero for a day
    // without one; the others follow, day after day.
    for (const std::vector<recordstruct>& day : entries) append(day.empty() ? recordstruct{} : day.front());
    for (const std::vector<recordstruct>& day : entries) {
      for (std::size_t k = 1; k < day.size(); ++k) append(day[k]);
    }
  }
};

}  // namespace

CompiledSource compile_history_sources(const std::vector<std::string_view>& local, std::string_view shipped) {
  SourceCompiler compiler;
  for (std::size_t i = 0; i < local.size(); ++i) {
    compiler.start_source(i, true);
    compiler.add_text(local[i]);
  }
  compiler.start_source(local.size(), false);
  compiler.add_text(shipped);
  compiler.finish();
  return std::move(compiler.result);
}

CompiledSource compile_history_source(std::string_view text) { return compile_history_sources({}, text); }

std::string missing_days_warning(const std::vector<int>& missing_days) {
  std::size_t n = missing_days.size();
  std::string days;
  auto text_of = [](int index) {
    CalendarDay d = calendar_day_of_index(index);
    return day_text(d.month, d.day);
  };
  // Runs of three days or more are named by their ends, so that a source
  // missing whole months still gives a readable line.
  for (std::size_t i = 0; i < n;) {
    std::size_t end = i + 1;
    while (end < n && missing_days[end] == missing_days[end - 1] + 1) ++end;
    if (i != 0) days += text::kListSeparator;
    if (end - i >= 3) {
      days += formatted(text::kDayRun, text_of(missing_days[i]).c_str(), text_of(missing_days[end - 1]).c_str());
      i = end;
    } else {
      days += text_of(missing_days[i]);
      ++i;
    }
  }
  return formatted(n == 1 ? text::kNoEntryForDay : text::kNoEntryForDays, n, days.c_str());
}

}  // namespace yy
