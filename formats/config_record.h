// The KZFILE module: the 162-byte configuration record shared by the generator and the
// editor, its byte layout, and the routines that load and save it.
#ifndef YY_FORMATS_CONFIG_RECORD_H_
#define YY_FORMATS_CONFIG_RECORD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/fixed_field.h"
#include "base/status.h"
#include "formats/placement_mode.h"
#include "formats/screen_style.h"

namespace yy {

inline constexpr std::size_t kConfigRecordSize = 162;
using ConfigBytes = std::array<std::uint8_t, kConfigRecordSize>;

// The configuration as held in memory. Text fields are code page 437 bytes,
// zero-terminated within their width; bytes after the terminator are kept.
struct configrecord {
  std::array<char, 10> clrscrn_code{};                    // offset 0
  std::array<char, 10> footer_code{};                     // offset 10
  std::array<char, 70> ansi_path{};                       // offset 20
  std::array<char, 70> ascii_path{};                      // offset 90
  PlacementMode quote_location = PlacementMode::kCreate;  // offset 160
  ScreenStyle fancy_output = ScreenStyle::kSimple;        // offset 161

  friend bool operator==(const configrecord&, const configrecord&) = default;
};

// The record used when no file can be read: zero in every byte not set.
configrecord default_config();

// The record's 162 bytes, as stored in the file.
ConfigBytes encode_config(const configrecord& record);

// `base` with its leading bytes replaced by `bytes` (at most 162 are used), so
// that a short file changes only as many bytes as it holds.
configrecord decode_config(std::span<const std::uint8_t> bytes, const configrecord& base = configrecord{});

// Lenient load: the file's leading bytes over an all-zero record, or the
// defaults when the file cannot be opened. Never creates the file.
configrecord read_config_file(const std::string& filenamex);

// Strict load: the file's leading bytes over an all-zero record; fails when
// the file cannot be opened or read. `*file`, when given, gets the file read
// as its descriptor said.
Status readconfig(const std::string& filenamex, configrecord* out, FileInfo* file = nullptr);

// Saves the 162 bytes by replacing the file whole (a device is written in
// place, and so is a file with other names, so that each name sees the new
// record); on failure the old file is unchanged. A file this process may not
// write is refused (kCannotOpen), whatever would let it be replaced.
Status write_config_file(const std::string& filenamex, const configrecord& record);

}  // namespace yy

#endif  // YY_FORMATS_CONFIG_RECORD_H_
