// Zero-terminated text in a fixed-width field of a binary record, read and
// written without ever leaving the field.
#ifndef YY_BASE_FIXED_FIELD_H_
#define YY_BASE_FIXED_FIELD_H_

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace yy {

// The text of a field: up to its terminator, or the whole width when it has none.
inline std::string field_text(std::span<const char> field) {
  auto end = std::find(field.begin(), field.end(), '\0');
  return std::string(field.begin(), end);
}

// Stores `text` and a terminator at the start of `field`, cut to width - 1
// bytes; the bytes after the terminator keep their contents.
inline void set_field_text(std::span<char> field, std::string_view text) {
  if (field.empty()) return;
  std::size_t n = std::min(text.size(), field.size() - 1);
  std::copy_n(text.begin(), n, field.begin());
  field[n] = '\0';
}

}  // namespace yy

#endif  // YY_BASE_FIXED_FIELD_H_
