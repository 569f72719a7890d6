#include "terminal/key_decoder.h"

#include <cctype>

#include "base/cp437.h"
#include "base/utf8.h"

namespace yy {
namespace {

constexpr char kEsc = '\x1b';
// Without a final byte within this many bytes, a control sequence is junk.
constexpr std::size_t kLongestSequence = 32;

// PC scan codes.
constexpr int kF1 = 59, kF11 = 133, kF12 = 134;
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82,
              kDel = 83, kBackTab = 15, kCtrlAt = 3;

// The scan code of each letter key, A to Z.
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int letter_scan(char c) { return kLetterScan[std::toupper(static_cast<unsigned char>(c)) - 'A']; }

// What the PC gives after its 0 for Alt with the key that types `c`, shifted
// or not, on the US layout: the digit row's own codes (Alt+1 is 120 ... Alt+0
// 129, Alt+- 130, Alt+= 131), otherwise the key's scan code, as the Windows
// console reports it. `c` is printable ASCII.
int alt_scan(char c) {
  if (is_letter(c)) return letter_scan(c);
  switch (c) {
    // clang-format off
    case '1': case '!': return 120;
    case '2': case '@': return 121;
    case '3': case '#': return 122;
    case '4': case '$': return 123;
    case '5': case '%': return 124;
    case '6': case '^': return 125;
    case '7': case '&': return 126;
    case '8': case '*': return 127;
    case '9': case '(': return 128;
    case '0': case ')': return 129;
    case '-': case '_': return 130;
    case '=': case '+': return 131;
    case '[': case '{': return 26;
    case ']': case '}': return 27;
    case ';': case ':': return 39;
    case '\'': case '"': return 40;
    case '`': case '~': return 41;
    case '\\': case '|': return 43;
    case ',': case '<': return 51;
    case '.': case '>': return 52;
    case '/': case '?': return 53;
    default: return 57;  // the space bar
      // clang-format on
  }
}

bool is_printable_ascii(char c) { return c >= 0x20 && c <= 0x7E; }

// What bracketed paste puts around a paste.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The key of a final letter shared by "ESC [" and "ESC O" sequences; 0 if none.
int final_letter_scan(char final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF1 + 1;
    case 'R': return kF1 + 2;
    case 'S': return kF1 + 3;
    default: return 0;
  }
}

// The key of "ESC [ n ~" (and rxvt's "^" and "@" forms); 0 if none.
int tilde_scan(int n) {
  switch (n) {
    // clang-format off
    case 1: case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4: case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: case 12: case 13: case 14: case 15: return kF1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return kF1 + 5 + (n - 17);
    case 23: return kF11;
    case 24: return kF12;
    default: return 0;
      // clang-format on
  }
}

// Keys of the numeric keypad in application mode ("ESC O p" is 0 ... "ESC O y" is 9).
int keypad_char(char c) {
  if (c >= 'p' && c <= 'y') return '0' + (c - 'p');
  switch (c) {
    case 'M': return 13;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    default: return 0;
  }
}

// Bytes a UTF-8 sequence with lead byte `b` holds; 0 for a byte no sequence starts with.
std::size_t utf8_length(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  held_.append(bytes);
  decode(false);
}

void KeyDecoder::expire() {
  decode(true);
  // A paste whose end mark never came (a dropped line, or bytes that only
  // look like its start) ends with the wait: the keys after it are keys
  // again, Escape and Ctrl-C among them.
  pasting_ = false;
}

std::optional<int> KeyDecoder::next() {
  if (codes_.empty()) return std::nullopt;
  int code = codes_.front();
  codes_.pop_front();
  return code;
}

void KeyDecoder::decode(bool expired) {
  while (!held_.empty() && take_one(expired)) {
  }
}

bool KeyDecoder::take_one(bool expired) {
  const auto b = static_cast<unsigned char>(held_[0]);
  if (pasting_) return take_pasted(expired);
  if (b == static_cast<unsigned char>(kEsc)) return take_escape(expired);
  if (b < 0x80) {
    if (b == 0x7F) {
      codes_.push_back(8);  // the Backspace of most terminals
    } else if (b == 0) {
      codes_.insert(codes_.end(), {0, kCtrlAt});  // Ctrl+@, as the PC gives it
    } else {
      codes_.push_back(b);
    }
    held_.erase(0, 1);
    return true;
  }
  const std::size_t need = utf8_ ? utf8_length(b) : 0;
  if (need == 0) {
    held_.erase(0, 1);
    return true;
  }
  std::size_t have = 1;
  while (have < need && have < held_.size() && (static_cast<unsigned char>(held_[have]) & 0xC0) == 0x80) ++have;
  if (have < need) {
    if (have == held_.size() && !expired) return false;  // the rest is on its way
    held_.erase(0, have);                                // a broken character is dropped
    return true;
  }
  if (std::optional<std::uint8_t> byte = held_character(need)) codes_.push_back(*byte);
  held_.erase(0, need);
  return true;
}

std::optional<std::uint8_t> KeyDecoder::held_character(std::size_t length) const {
  std::size_t at = 0;
  if (std::optional<char32_t> c = next_utf8(std::string_view(held_).substr(0, length), &at)) {
    return cp437_text_byte(*c);
  }
  return std::nullopt;
}

std::size_t KeyDecoder::held_character_length(std::size_t at, bool expired, bool* wait) const {
  *wait = false;
  const auto b = static_cast<unsigned char>(held_[at]);
  const std::size_t need = utf8_ ? utf8_length(b) : 0;
  if (need == 0) return 1;
  std::size_t have = 1;
  while (have < need && at + have < held_.size() && (static_cast<unsigned char>(held_[at + have]) & 0xC0) == 0x80) {
    ++have;
  }
  if (have < need && at + have == held_.size() && !expired) *wait = true;
  return have;
}

bool KeyDecoder::take_pasted(bool expired) {
  const std::string_view held(held_);
  if (held[0] == kEsc) {
    if (held.starts_with(kPasteEnd)) {
      pasting_ = false;
      held_.erase(0, kPasteEnd.size());
      return true;
    }
    // The end mark split across reads: wait for the rest of it.
    if (kPasteEnd.starts_with(held) && !expired) return false;
  }
  const auto b = static_cast<unsigned char>(held[0]);
  if (b < 0x80) {
    // Line ends and NUL cannot stand in a one-line field; every other byte,
    // an escape byte included, goes in as it is.
    if (b != '\r' && b != '\n' && b != 0) codes_.push_back(kPastedByte + b);
    held_.erase(0, 1);
    return true;
  }
  bool wait = false;
  const std::size_t length = held_character_length(0, expired, &wait);
  if (wait) return false;
  if (utf8_ && utf8_length(b) == length) {
    if (std::optional<std::uint8_t> byte = held_character(length)) codes_.push_back(kPastedByte + *byte);
  }
  held_.erase(0, length);
  return true;
}

void KeyDecoder::take_lone_escape() {
  codes_.push_back(27);
  held_.erase(0, 1);
}

void KeyDecoder::take_scan(int scan, std::size_t length) {
  if (scan != 0) codes_.insert(codes_.end(), {0, scan});
  held_.erase(0, length);
}

bool KeyDecoder::take_escape(bool expired) {
  if (held_.size() == 1) {
    if (!expired) return false;
    take_lone_escape();
    return true;
  }
  const char second = held_[1];
  if (second == '[') return held_.size() >= 3 && held_[2] == '[' ? take_linux_function_key(expired) : take_csi(expired);
  if (second == 'O') return take_ss3(expired);
  if (is_printable_ascii(second)) {
    take_scan(alt_scan(second), 2);  // Alt with a letter, a digit, punctuation or the space bar
    return true;
  }
  if (static_cast<unsigned char>(second) >= 0x80) {
    // Alt with a key beyond ASCII: the PC has no code for it.
    bool wait = false;
    const std::size_t length = held_character_length(1, expired, &wait);
    if (wait) return false;
    held_.erase(0, 1 + length);
    return true;
  }
  // Escape followed by a control key: the Escape on its own; the rest is decoded afresh.
  take_lone_escape();
  return true;
}

bool KeyDecoder::take_linux_function_key(bool expired) {
  // The Linux console's F1-F5 are "ESC [ [" and a letter.
  if (held_.size() == 3) {
    if (!expired) return false;
    take_lone_escape();
    return true;
  }
  const char letter = held_[3];
  take_scan(letter >= 'A' && letter <= 'E' ? kF1 + (letter - 'A') : 0, 4);
  return true;
}

bool KeyDecoder::take_csi(bool expired) {
  // CSI: parameter bytes, intermediate bytes, one final byte.
  std::size_t i = 2;
  while (i < held_.size() && i < kLongestSequence && held_[i] >= 0x20 && held_[i] <= 0x3F) ++i;
  if (i == kLongestSequence) {
    // Junk, however it arrived: dropped, and what follows decoded afresh.
    held_.erase(0, i);
    return true;
  }
  if (i == held_.size()) {
    if (!expired) return false;
    if (i == 2) {
      take_scan(alt_scan('['), 2);  // Alt+[
    } else {
      take_lone_escape();  // typed by hand: the Escape and then each character on its own
    }
    return true;
  }
  const char final = held_[i];
  if (final < 0x40 || final > 0x7E) {
    // Not a sequence after all: the Escape and what followed stand as typed.
    take_lone_escape();
    return true;
  }
  const std::string_view params = std::string_view(held_).substr(2, i - 2);
  int scan = 0;
  if (final == '~' && std::string_view(held_).substr(0, i + 1) == kPasteStart) {
    pasting_ = true;
    held_.erase(0, i + 1);
    return true;
  }
  if (final == '~' || final == '^' || final == '@') {
    int n = 0;
    std::size_t k = 0;
    for (; k < params.size() && params[k] >= '0' && params[k] <= '9'; ++k)
      n = n < 1000 ? n * 10 + (params[k] - '0') : n;
    if (k > 0 && n < 1000) scan = tilde_scan(n);
  } else if (final == 'Z') {
    scan = kBackTab;
  } else {
    scan = final_letter_scan(final);
  }
  // Modifiers (";5" and the like) do not change the key; unknown sequences
  // such as focus reports give nothing.
  take_scan(scan, i + 1);
  return true;
}

bool KeyDecoder::take_ss3(bool expired) {
  if (held_.size() == 2) {
    if (!expired) return false;
    take_scan(letter_scan('O'), 2);  // Alt+O
    return true;
  }
  const char key = held_[2];
  if (int scan = final_letter_scan(key); scan != 0) {
    take_scan(scan, 3);
  } else {
    if (int c = keypad_char(key); c != 0) codes_.push_back(c);
    held_.erase(0, 3);
  }
  return true;
}

std::vector<int> decode_keys(const std::vector<TimedBytes>& input, int escape_wait_ms, bool utf8) {
  KeyDecoder decoder(utf8);
  std::vector<int> codes;
  auto collect = [&] {
    while (std::optional<int> c = decoder.next()) codes.push_back(*c);
  };
  for (const TimedBytes& chunk : input) {
    if (decoder.pending() && chunk.gap_ms >= escape_wait_ms) decoder.expire();
    decoder.feed(chunk.bytes);
    collect();
  }
  decoder.expire();
  collect();
  return codes;
}

}  // namespace yy
