// Fuzzes the split of a display file into the text before its first 0x1A,
// the tail from it and a SAUCE record, and the new contents built on it.
// Input as fuzz/display_fuzz_input.h reads it; its spare byte is the size,
// less one, of the chunks the mark finder is shown.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "formats/config_record.h"
#include "formats/display_layout.h"
#include "fuzz/display_fuzz_input.h"
#include "fuzz/fuzz_check.h"
#include "tests/display_oracle.h"

using enum yy::PlacementMode;
using enum yy::ScreenStyle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  yy::DisplayFuzzInput in;
  if (!yy::parse_display_fuzz_input(data, size, &in)) return 0;
  const std::size_t chunk = 1 + in.extra;
  const std::string_view old = in.old_contents;
  const std::string_view screen = in.screen;

  // The mark found chunk by chunk is the first 0x1A, reported once, in its chunk.
  const std::size_t first = std::min(old.find(yy::kEofMark), old.size());
  yy::EofMarkFinder finder;
  int reports = 0;
  for (std::size_t at = 0; at < old.size(); at += chunk) {
    if (std::optional<std::size_t> here = finder.scan(old.substr(at, chunk))) {
      ++reports;
      YY_FUZZ_CHECK(at + *here == first);
    }
  }
  YY_FUZZ_CHECK(reports == (first < old.size() ? 1 : 0));
  YY_FUZZ_CHECK(finder.position() == (first < old.size() ? std::optional<std::uint64_t>(first) : std::nullopt));

  const std::string out = yy::compose_display(in.mode, old, screen);
  if (in.mode != yy::PlacementMode::kAppend && in.mode != yy::PlacementMode::kInsert) {
    YY_FUZZ_CHECK(out == screen);
    return 0;
  }

  // Every old byte and the screen, in order; only a SAUCE record's FileSize
  // may differ, where the record lies wholly in the tail.
  std::string expected;
  if (in.mode == yy::PlacementMode::kAppend) {
    expected.append(old.substr(0, first)).append(screen).append(old.substr(first));
  } else {
    expected.append(screen).append(old);
  }
  YY_FUZZ_CHECK(out.size() == expected.size());
  const bool sauce = old.size() >= yy::kSauceRecordSize && first < old.size() &&
                     first <= old.size() - yy::kSauceRecordSize &&
                     old.substr(old.size() - yy::kSauceRecordSize).starts_with("SAUCE00");
  const std::size_t field = old.size() - yy::kSauceRecordSize + 90 + screen.size();
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != expected[i]) YY_FUZZ_CHECK(sauce && i >= field && i < field + 4);
  }
  if (sauce) {
    auto file_size = [&](const std::string& s) {
      std::uint32_t v = 0;
      for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s[field + static_cast<std::size_t>(i)]);
      return v;
    };
    // Zero means "not recorded" and stays so; otherwise it is the new text's length.
    const std::uint32_t before = file_size(expected);
    YY_FUZZ_CHECK(file_size(out) == (before == 0 ? 0 : static_cast<std::uint32_t>(first + screen.size())));
  }
  return 0;
}
