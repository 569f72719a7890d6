// KZFILE: the 162-byte configuration record shared by the generator and the
// editor, its byte layout, and the routines that load and save it.
#ifndef YY_FORMATS_CONFIG_RECORD_H_
#define YY_FORMATS_CONFIG_RECORD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/fixed_field.h"
#include "base/status.h"

namespace yy {

inline constexpr std::size_t kConfigRecordSize = 162;
using ConfigBytes = std::array<std::uint8_t, kConfigRecordSize>;

// Placement modes (quote_location) and screen styles (fancy_output); other
// values can stand in a file and are kept as they are.
inline constexpr std::int8_t kCreate = 0;
inline constexpr std::int8_t kAppend = 1;
inline constexpr std::int8_t kInsert = 2;
inline constexpr std::int8_t kSimple = 0;
inline constexpr std::int8_t kComplex = 1;

// The configuration as held in memory. Text fields are code page 437 bytes,
// zero-terminated within their width; bytes after the terminator are kept.
struct configrecord {
  std::array<char, 10> clrscrn_code{};  // offset 0
  std::array<char, 10> footer_code{};   // offset 10
  std::array<char, 70> ansi_path{};     // offset 20
  std::array<char, 70> ascii_path{};    // offset 90
  std::int8_t quote_location = 0;       // offset 160
  std::int8_t fancy_output = 0;         // offset 161

  friend bool operator==(const configrecord&, const configrecord&) = default;
};

// The record used when no file can be read: zero in every byte not set.
configrecord default_config();

// The record's 162 bytes, as stored in the file.
ConfigBytes encode_config(const configrecord& record);

// `base` with its leading bytes replaced by `bytes` (at most 162 are used), so
// that a short file changes only as many bytes as it holds.
configrecord decode_config(std::span<const std::uint8_t> bytes,
                           const configrecord& base = configrecord{});

// Lenient load: the file's leading bytes over an all-zero record, or the
// defaults when the file cannot be opened. Never creates the file.
configrecord read_config_file(const std::string& filenamex);

// Strict load: the file's leading bytes over an all-zero record; fails with
// the operator's "could not locate" message when the file cannot be read.
Status readconfig(const std::string& filenamex, configrecord* out);

// Saves the 162 bytes by replacing the file whole; on failure the old file is
// unchanged and the message is the operator's "Error writing" text.
Status write_config_file(const std::string& filenamex, const configrecord& record);

}  // namespace yy

#endif  // YY_FORMATS_CONFIG_RECORD_H_
