#include "base/windows_path.h"

#include <array>
#include <cctype>

#include "base/cp437.h"

namespace yy {

std::wstring wide_path(std::string_view path) {
  std::wstring out;
  out.reserve(path.size());
  for (char c : path) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Every CP437 glyph lies in the Basic Multilingual Plane: one UTF-16 unit.
    out += byte < 0x80 ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(cp437_glyph(byte));
  }
  return out;
}

std::string cp437_path(std::wstring_view path) {
  std::string out;
  out.reserve(path.size());
  for (wchar_t w : path) {
    if (w < 0x80) {
      out += static_cast<char>(w);
      continue;
    }
    const std::optional<std::uint8_t> byte = cp437_text_byte(static_cast<char32_t>(w));
    out += byte && *byte >= 0x80 ? static_cast<char>(*byte) : '?';
  }
  return out;
}

bool is_dos_device(std::string_view path) {
  std::size_t start = path.find_last_of("\\/:");
  std::string_view name = start == std::string_view::npos ? path : path.substr(start + 1);
  // "NUL.TXT" and "NUL " name the device as well.
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kPlain) {
    if (upper == device) return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
         upper[3] <= '9';
}

std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == ':' || is_path_separator(dir.back())) return dir + name;
  return dir + "\\" + name;
}

}  // namespace yy
