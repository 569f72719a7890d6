// Fuzzes reading a configuration file's bytes over a base record.
// Input: one byte choosing the base (0 all zero, 1 the defaults, 2 a pattern
// in every byte, 3 the next 162 bytes of the input), then the file's bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/fixed_field.h"
#include "formats/config_record.h"
#include "fuzz/fuzz_check.h"

namespace {

using yy::ConfigBytes;
using yy::configrecord;
using yy::kConfigRecordSize;

template <std::size_t N>
void check_field(const std::array<char, N>& field) {
  std::string text = yy::field_text(field);
  YY_FUZZ_CHECK(text.size() <= N);
  YY_FUZZ_CHECK(std::equal(text.begin(), text.end(), field.begin()));
  YY_FUZZ_CHECK(text.size() == N || field[text.size()] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::span<const std::uint8_t> input(data + 1, size - 1);
  configrecord base;
  switch (data[0] % 4) {
    case 0: break;
    case 1: base = yy::default_config(); break;
    case 2: {
      ConfigBytes pattern;
      for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 7));
      base = yy::decode_config(pattern);
      YY_FUZZ_CHECK(yy::encode_config(base) == pattern);
      break;
    }
    default: {
      if (input.size() < kConfigRecordSize) return 0;
      base = yy::decode_config(input.first(kConfigRecordSize));
      input = input.subspan(kConfigRecordSize);
      break;
    }
  }
  const ConfigBytes base_bytes = yy::encode_config(base);

  // The file's bytes stand first, the base's beyond them.
  const configrecord record = yy::decode_config(input, base);
  const ConfigBytes bytes = yy::encode_config(record);
  const std::size_t held = std::min(input.size(), kConfigRecordSize);
  YY_FUZZ_CHECK(std::equal(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(held), bytes.begin()));
  YY_FUZZ_CHECK(std::equal(base_bytes.begin() + static_cast<std::ptrdiff_t>(held), base_bytes.end(),
                           bytes.begin() + static_cast<std::ptrdiff_t>(held)));
  YY_FUZZ_CHECK(yy::decode_config(bytes) == record);

  // Without a base, the bytes beyond the file are zero.
  const ConfigBytes plain = yy::encode_config(yy::decode_config(input));
  YY_FUZZ_CHECK(std::equal(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(held), plain.begin()));
  YY_FUZZ_CHECK(std::all_of(plain.begin() + static_cast<std::ptrdiff_t>(held), plain.end(),
                            [](std::uint8_t b) { return b == 0; }));

  check_field(record.clrscrn_code);
  check_field(record.footer_code);
  check_field(record.ansi_path);
  check_field(record.ascii_path);
  return 0;
}
