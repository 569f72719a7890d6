#include "formats/config_record.h"

#include <algorithm>

#include "base/file.h"
#include "base/replacement_file.h"

namespace yy {
namespace {

constexpr std::size_t kClrscrnOffset = 0;
constexpr std::size_t kFooterOffset = 10;
constexpr std::size_t kAnsiOffset = 20;
constexpr std::size_t kAsciiOffset = 90;
constexpr std::size_t kQuoteLocationOffset = 160;
constexpr std::size_t kFancyOutputOffset = 161;

template <std::size_t N>
void put_field(ConfigBytes& out, std::size_t offset, const std::array<char, N>& field) {
  for (std::size_t i = 0; i < N; ++i) out[offset + i] = static_cast<std::uint8_t>(field[i]);
}

template <std::size_t N>
void get_field(const ConfigBytes& in, std::size_t offset, std::array<char, N>& field) {
  for (std::size_t i = 0; i < N; ++i) field[i] = static_cast<char>(in[offset + i]);
}

// The file's first 162 bytes, or fewer when it is shorter; `*file`, when
// given, the file as opened.
Status read_record_bytes(const std::string& filenamex, std::string* bytes, FileInfo* file = nullptr) {
  std::uint64_t size = 0;
  return read_file_prefix(filenamex, kConfigRecordSize, bytes, &size, File::Mode::kReadFile, file);
}

configrecord decode_string(const std::string& bytes) {
  return decode_config(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

configrecord default_config() {
  configrecord r;
  set_field_text(r.clrscrn_code, "\x1b[2J");
  set_field_text(r.footer_code, "%PA");
  set_field_text(r.ansi_path, "FILENAME.ANS");
  set_field_text(r.ascii_path, "FILENAME.ASC");
  r.quote_location = PlacementMode::kCreate;
  r.fancy_output = ScreenStyle::kSimple;
  return r;
}

ConfigBytes encode_config(const configrecord& record) {
  ConfigBytes out{};
  put_field(out, kClrscrnOffset, record.clrscrn_code);
  put_field(out, kFooterOffset, record.footer_code);
  put_field(out, kAnsiOffset, record.ansi_path);
  put_field(out, kAsciiOffset, record.ascii_path);
  out[kQuoteLocationOffset] = static_cast<std::uint8_t>(record.quote_location);
  out[kFancyOutputOffset] = static_cast<std::uint8_t>(record.fancy_output);
  return out;
}

configrecord decode_config(std::span<const std::uint8_t> bytes, const configrecord& base) {
  ConfigBytes raw = encode_config(base);
  std::copy_n(bytes.begin(), std::min(bytes.size(), raw.size()), raw.begin());
  configrecord r;
  get_field(raw, kClrscrnOffset, r.clrscrn_code);
  get_field(raw, kFooterOffset, r.footer_code);
  get_field(raw, kAnsiOffset, r.ansi_path);
  get_field(raw, kAsciiOffset, r.ascii_path);
  r.quote_location = static_cast<PlacementMode>(raw[kQuoteLocationOffset]);
  r.fancy_output = static_cast<ScreenStyle>(raw[kFancyOutputOffset]);
  return r;
}

configrecord read_config_file(const std::string& filenamex) {
  std::string bytes;
  if (!read_record_bytes(filenamex, &bytes).ok()) return default_config();
  return decode_string(bytes);
}

Status readconfig(const std::string& filenamex, configrecord* out, FileInfo* file) {
  std::string bytes;
  if (Status s = read_record_bytes(filenamex, &bytes, file); !s.ok()) return s.about(filenamex);
  *out = decode_string(bytes);
  return Status();
}

Status write_config_file(const std::string& filenamex, const configrecord& record) {
  ConfigBytes raw = encode_config(record);
  const std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
  // Every name of a file with several keeps seeing one configuration, as
  // when the record was written where it stood.
  return replace_file(filenamex, bytes, OtherNames::kKeep).about(filenamex);
}

}  // namespace yy
