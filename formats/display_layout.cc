#include "formats/display_layout.h"

#include <cstring>

#include "base/coding.h"

namespace yy {
namespace {

constexpr std::size_t kSauceFileSizeOffset = 90;
constexpr std::string_view kSauceId = "SAUCE00";

}  // namespace

std::optional<std::size_t> EofMarkFinder::scan(std::string_view chunk) {
  std::optional<std::size_t> here;
  if (!position_) {
    const void* hit = std::memchr(chunk.data(), kEofMark, chunk.size());
    if (hit != nullptr) {
      here = static_cast<std::size_t>(static_cast<const char*>(hit) - chunk.data());
      position_ = offset_ + *here;
    }
  }
  offset_ += chunk.size();
  return here;
}

bool is_sauce_record(std::string_view last_record) {
  return last_record.size() == kSauceRecordSize && last_record.starts_with(kSauceId);
}

std::optional<SaucePatch> sauce_patch(std::uint64_t old_size, std::string_view old_last_record,
                                      std::optional<std::uint64_t> first_mark, std::size_t screen_size) {
  if (!first_mark || old_size < kSauceRecordSize || !is_sauce_record(old_last_record)) return std::nullopt;
  std::uint64_t record_start = old_size - kSauceRecordSize;
  // The record must lie wholly in the tail.
  if (*first_mark > record_start) return std::nullopt;
  const std::uint32_t file_size = decode_fixed32(old_last_record.data() + kSauceFileSizeOffset);
  if (file_size == 0) return std::nullopt;  // zero means "not recorded": leave it so
  // The field is 32 bits wide; a text past 4 GiB wraps as any SAUCE writer would.
  auto new_size = static_cast<std::uint32_t>(*first_mark + screen_size);
  SaucePatch patch;
  patch.offset = record_start + kSauceFileSizeOffset + screen_size;
  encode_fixed32(patch.bytes.data(), new_size);
  return patch;
}

}  // namespace yy
