// Fuzzes placing a screen in a real display file in a scratch folder: the
// file afterwards holds exactly the layout compose_display gives, INSERT
// leaves the old contents in the scratch file, and no temporary file stays.
// Input as fuzz/display_fuzz_input.h reads it; of its spare byte, bit 0 means
// there is no display file yet and bit 1 that a stale scratch file stands.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "formats/config_record.h"
#include "formats/display_layout.h"
#include "fuzz/display_fuzz_input.h"
#include "fuzz/fuzz_check.h"
#include "generator/output_placement.h"
#include "tests/display_oracle.h"
#include "tests/file_bytes.h"
#include "tests/temp_dir.h"

namespace {

using enum yy::PlacementMode;
using enum yy::ScreenStyle;

constexpr char kDisplayName[] = "DISPLAY.ANS";
constexpr char kScratchName[] = "kzswap.tmp";
constexpr char kStaleScratch[] = "left by an earlier run";

const std::string& folder() {
  static const yy::TempDir dir;
  return dir.path();
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(d);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  yy::DisplayFuzzInput in;
  if (!yy::parse_display_fuzz_input(data, size, &in)) return 0;
  const bool had_file = (in.extra & 1) == 0;
  const bool stale_scratch = (in.extra & 2) != 0;
  const std::string display = folder() + "/" + kDisplayName;
  yy::PlacementOptions options;
  options.scratch_path = folder() + "/" + kScratchName;

  ::unlink(display.c_str());
  ::unlink(options.scratch_path.c_str());
  YY_FUZZ_CHECK(entries(folder()).empty());
  if (had_file) yy::write_bytes(display, in.old_contents);
  if (stale_scratch) yy::write_bytes(options.scratch_path, kStaleScratch);

  YY_FUZZ_CHECK(yy::place_screen(display, in.screen, in.mode, options).ok());

  const bool known_mode = in.mode == yy::PlacementMode::kCreate || in.mode == yy::PlacementMode::kAppend ||
                          in.mode == yy::PlacementMode::kInsert;
  const bool file_now = had_file || known_mode;
  YY_FUZZ_CHECK(exists(display) == file_now);
  if (!known_mode) {
    if (had_file) YY_FUZZ_CHECK(yy::slurp(display) == in.old_contents);
  } else if (in.mode == yy::PlacementMode::kCreate || !had_file) {
    YY_FUZZ_CHECK(yy::slurp(display) == in.screen);
  } else {
    YY_FUZZ_CHECK(yy::slurp(display) == yy::compose_display(in.mode, in.old_contents, in.screen));
  }

  // Only INSERT over an old file touches the scratch file, leaving the old contents there.
  const bool scratch_now = stale_scratch || (in.mode == yy::PlacementMode::kInsert && had_file);
  YY_FUZZ_CHECK(exists(options.scratch_path) == scratch_now);
  if (in.mode == yy::PlacementMode::kInsert && had_file) {
    YY_FUZZ_CHECK(yy::slurp(options.scratch_path) == in.old_contents);
  } else if (stale_scratch) {
    YY_FUZZ_CHECK(yy::slurp(options.scratch_path) == kStaleScratch);
  }

  std::set<std::string> expected;
  if (file_now) expected.insert(kDisplayName);
  if (scratch_now) expected.insert(kScratchName);
  YY_FUZZ_CHECK(entries(folder()) == expected);
  return 0;
}
