#include "dbtool/board_code_warning.h"

#include <cstddef>
#include <optional>

#include "base/fixed_field.h"
#include "base/text_format.h"
#include "dbtool/messages.h"

namespace yy {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_hex_digit(char c) { return is_digit(c) || (c >= 'A' && c <= 'F'); }

// The length of the code of one family that starts at text[at], or 0.
using CodeAt = std::size_t (*)(std::string_view text, std::size_t at);

// | and two digits or capitals: |07, |CL, |PA, |UN.
std::size_t pipe_code(std::string_view t, std::size_t at) {
  if (t[at] != '|' || at + 2 >= t.size()) return 0;
  auto fits = [](char c) { return is_digit(c) || is_upper(c); };
  return fits(t[at + 1]) && fits(t[at + 2]) ? 3 : 0;
}

// Ctrl-A and the one character after it.
std::size_t ctrl_a_code(std::string_view t, std::size_t at) { return t[at] == '\x01' && at + 1 < t.size() ? 2 : 0; }

// @, capitals first, then capitals, digits or symbols but no space, @:
// @PAUSE@, @CLS@, @USER@, @NODE-L2@.
std::size_t at_word(std::string_view t, std::size_t at) {
  if (t[at] != '@' || at + 2 >= t.size() || !is_upper(t[at + 1])) return 0;
  for (std::size_t i = at + 2; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '@') return i - at + 1;
    const bool word = is_upper(c) || is_digit(c) || (c > ' ' && c < '0') || c == ':' || c == '_' || c == '#';
    if (!word) return 0;
  }
  return 0;
}

// % and two capitals: %PA, %CL, %UN.
std::size_t mci_code(std::string_view t, std::size_t at) {
  return t[at] == '%' && at + 2 < t.size() && is_upper(t[at + 1]) && is_upper(t[at + 2]) ? 3 : 0;
}

// Ctrl-C and a digit, or the pipe colours |# and a digit.
std::size_t heart_code(std::string_view t, std::size_t at) {
  if (t[at] == '\x03' && at + 1 < t.size() && is_digit(t[at + 1])) return 2;
  return t[at] == '|' && at + 2 < t.size() && t[at + 1] == '#' && is_digit(t[at + 2]) ? 3 : 0;
}

// @X and two hexadecimal digits, background then foreground: @X1F.
std::size_t pcboard_colour(std::string_view t, std::size_t at) {
  return t[at] == '@' && at + 3 < t.size() && t[at + 1] == 'X' && is_hex_digit(t[at + 2]) && is_hex_digit(t[at + 3])
             ? 4
             : 0;
}

// ` and two of 0-9 and A-F: `0E.
std::size_t backtick_code(std::string_view t, std::size_t at) {
  auto fits = [](char c) { return is_digit(c) || (c >= 'A' && c <= 'F'); };
  return t[at] == '`' && at + 2 < t.size() && fits(t[at + 1]) && fits(t[at + 2]) ? 3 : 0;
}

struct Family {
  CodeAt code_at;
  const char* name;
};

constexpr Family kFamilies[] = {
    {pipe_code, yoredb_text::kPipeCodes},
    {ctrl_a_code, yoredb_text::kCtrlACodes},
    {at_word, yoredb_text::kAtWords},
    {mci_code, yoredb_text::kMciCodes},
    {heart_code, yoredb_text::kHeartCodes},
    {pcboard_colour, yoredb_text::kPcboardColours},
    {backtick_code, yoredb_text::kBacktickCodes},
};

// The code as text for the message: a control byte as ^X.
std::string shown(std::string_view code) {
  std::string s;
  for (char c : code) {
    if (static_cast<unsigned char>(c) < 0x20) {
      s += '^';
      s += static_cast<char>(c + 0x40);
    } else {
      s += c;
    }
  }
  return s;
}

}  // namespace

std::vector<std::string> board_code_warnings(std::string_view text) {
  std::vector<std::string> warnings;
  for (const Family& family : kFamilies) {
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (const std::size_t n = family.code_at(text, at); n > 0) {
        warnings.push_back(formatted(yoredb_text::kBoardCodeWarning, shown(text.substr(at, n)).c_str(), family.name));
        break;
      }
    }
  }
  return warnings;
}

std::vector<std::string> board_code_warnings(const recordstruct& record) {
  return board_code_warnings(field_text(record.quotation));
}

}  // namespace yy
