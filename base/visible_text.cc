#include "base/visible_text.h"

#include <optional>

#include "base/utf8.h"

namespace yy {
namespace {

// The Windows console shows code page 437, whose bytes from 0x80 on are all
// letters and symbols; elsewhere 0x80-0x9F may be taken as C1 controls.
#ifdef _WIN32
constexpr bool kHighBytesAreText = true;
#else
constexpr bool kHighBytesAreText = false;
#endif

// The caret form of the C0 control `c` (or DEL).
void append_caret(unsigned char c, std::string* out) {
  out->push_back('^');
  out->push_back(c == 0x7F ? '?' : static_cast<char>(c + 0x40));
}

}  // namespace

std::string visible_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F) {
      append_caret(b, &out);
      ++i;
      continue;
    }
    if (b < 0x80 || kHighBytesAreText) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const std::size_t start = i;
    std::optional<char32_t> c = next_utf8(text, &i);
    // A terminal in a UTF-8 locale takes U+0080-U+009F as controls, one in
    // an 8-bit locale the stray bytes 0x80-0x9F.
    if (!c) {
      ++i;
      if (b < 0xA0) {
        out += "M-";
        append_caret(static_cast<unsigned char>(b - 0x80), &out);
      } else {
        out.push_back(static_cast<char>(b));
      }
    } else if (*c < 0xA0) {
      out += "M-";
      append_caret(static_cast<unsigned char>(*c - 0x80), &out);
    } else {
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

}  // namespace yy
