// Placing screens into real files on Windows: the same layouts as on any
// system, DOS device names written in place, CP437 names, and a display
// file that a BBS node holds open while it is replaced.
#include "generator/output_placement.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/windows_path.h"
#include "formats/display_layout.h"
#include "tests/display_fixture.h"
#include "tests/display_oracle.h"
#include "tests/file_bytes.h"
#include "tests/sauce_record.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

using enum PlacementMode;

namespace fs = std::filesystem;

// The lock file the generator's runs share in the folder.
constexpr char kLockFile[] = "YOREGEN.LCK";

class WindowsPlacementTest : public ::testing::Test {
 protected:
  WindowsPlacementTest() { options_.scratch_path = at("kzswap.tmp"); }
  std::string at(const std::string& name) const { return dir_.path() + "\\" + name; }
  Status place(const std::string& name, PlacementMode mode) { return place_screen(at(name), kScreen, mode, options_); }
  // The folder's entries besides the lock file.
  std::vector<std::string> listing() const {
    std::vector<std::string> names = names_in(dir_.path());
    std::erase(names, kLockFile);
    return names;
  }

  TempDir dir_;
  PlacementOptions options_;
};

TEST_F(WindowsPlacementTest, FilesMatchTheLayoutModel) {
  const std::size_t mib = 1 << 20;
  struct Case {
    const char* name;
    std::string old_contents;
  } cases[] = {
      {"small text", old_file(100)},
      {"mark early", old_file(50, {3})},
      {"mark past the first chunk", old_file(mib + 100, {mib / 2 + 1, mib})},
      {"SAUCE after a mark", old_file(70000) + "\x1A" + sauce(70000)},
      {"CR LF and CR kept", "line\r\nstray\rcr\n"},
  };
  for (const Case& c : cases) {
    for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
      write_bytes(at("f"), c.old_contents);
      ASSERT_TRUE(place("f", mode).ok()) << c.name;
      EXPECT_TRUE(slurp(at("f")) == compose_display(mode, c.old_contents, kScreen)) << c.name << " mode " << int(mode);
      if (mode == kInsert) {
        EXPECT_TRUE(slurp(at("kzswap.tmp")) == c.old_contents) << c.name;
      }
    }
    fs::remove(at("kzswap.tmp"));
    EXPECT_EQ(listing(), std::vector<std::string>{"f"}) << c.name;  // no temporary left
  }
}

TEST_F(WindowsPlacementTest, InsertTwiceNewestFirst) {
  write_bytes(at("f"), "old");
  ASSERT_TRUE(place_screen(at("f"), "DAY1", kInsert, options_).ok());
  ASSERT_TRUE(place_screen(at("f"), "DAY2", kInsert, options_).ok());
  EXPECT_EQ(slurp(at("f")), "DAY2DAY1old");
  EXPECT_EQ(slurp(at("kzswap.tmp")), "DAY1old");
}

TEST_F(WindowsPlacementTest, DosDeviceIsWrittenInPlace) {
  // Relative to the folder, as a configuration names it.
  const fs::path before = fs::current_path();
  fs::current_path(dir_.path());
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    EXPECT_TRUE(place_screen("NUL", kScreen, mode, options_).ok()) << int(mode);
  }
  fs::current_path(before);
  EXPECT_EQ(listing(), std::vector<std::string>{});  // nothing made, not even a scratch file
}

TEST_F(WindowsPlacementTest, Cp437NameIsTheFileOfThatName) {
  // clang-format off
  const std::string name = "\x8E" "BER.ANS";  // ÄBER.ANS
  // clang-format on
  write_bytes(at("seed"), "old");
  fs::rename(at("seed"), fs::path(wide_path(at(name))));
  ASSERT_TRUE(place(name, kAppend).ok());
  std::ifstream in(fs::path(wide_path(dir_.path())) / L"\u00C4BER.ANS", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "old" + kScreen);
  EXPECT_EQ(listing().size(), 1u);
}

TEST_F(WindowsPlacementTest, DisplayFileHeldOpenByANodeIsReplacedOnceItIsClosed) {
  write_bytes(at("f"), "old\x1A");
  // A node reading the file as the C library's fopen opens it: sharing
  // reading and writing, not deleting or renaming.
  HANDLE node = ::CreateFileW(wide_path(at("f")).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(node, INVALID_HANDLE_VALUE);
  std::thread done_reading([node] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::CloseHandle(node);
  });
  Status s = place("f", kAppend);
  done_reading.join();
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(slurp(at("f")), "old" + kScreen + "\x1A");
  EXPECT_EQ(listing(), std::vector<std::string>{"f"});
}

TEST_F(WindowsPlacementTest, ReadOnlyDisplayFileIsRefusedAndKept) {
  write_bytes(at("f"), "old");
  ASSERT_TRUE(::SetFileAttributesW(wide_path(at("f")).c_str(), FILE_ATTRIBUTE_READONLY));
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    Status s = place("f", mode);
    EXPECT_FALSE(s.ok()) << int(mode);
    EXPECT_EQ(s.subject(), at("f"));
  }
  ::SetFileAttributesW(wide_path(at("f")).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(slurp(at("f")), "old");
}

}  // namespace
}  // namespace yy
