// The editor's key loop on a configuration in a scratch folder: the fixture
// of its tests on every system and of those on POSIX alone.
#ifndef YY_TESTS_KEY_LOOP_FIXTURE_H_
#define YY_TESTS_KEY_LOOP_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "formats/config_record.h"
#include "tests/temp_dir.h"

namespace yy {

// The key codes of Enter and Escape.
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;

// The 162 bytes of the configuration file that holds `r`.
inline std::string bytes_of(const configrecord& r) {
  ConfigBytes raw = encode_config(r);
  return std::string(raw.begin(), raw.end());
}

// A scratch folder, and the configuration's path in it.
class KeyLoopTest : public ::testing::Test {
 protected:
  std::string cfg() const { return dir_.path() + "/BBS.CFG"; }

  TempDir dir_;
};

}  // namespace yy

#endif  // YY_TESTS_KEY_LOOP_FIXTURE_H_
