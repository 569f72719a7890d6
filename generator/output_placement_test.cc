#include "generator/output_placement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/display_layout.h"
#include "formats/config_record.h"
#include "tests/child_process.h"
#include "tests/file_bytes.h"
#include "tests/temp_dir.h"
#include "tests/sauce_record.h"

namespace yy {
namespace {

using enum PlacementMode;
using enum ScreenStyle;

namespace fs = std::filesystem;

ino_t inode(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

// Old contents of `size` bytes, with end-of-file marks at `marks`.
std::string old_file(std::size_t size, std::initializer_list<std::size_t> marks = {}) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = (i % 61 == 60) ? '\n' : static_cast<char>('A' + i % 26);
  for (std::size_t m : marks) s[m] = kEofMark;
  return s;
}

const std::string kScreen = "\x1b[40m\r\nTHE DAY'S SCREEN\r\n";

class PlacementTest : public ::testing::Test {
 protected:
  PlacementTest() { options_.scratch_path = at("kzswap.tmp"); }
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }
  Status place(const std::string& name, PlacementMode mode) { return place_screen(at(name), kScreen, mode, options_); }
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
  PlacementOptions options_;
};

// The file engine gives what the byte model says, across chunk boundaries.
TEST_F(PlacementTest, FilesMatchTheLayoutModel) {
  const std::size_t mib = 1 << 20;
  struct Case {
    const char* name;
    std::string old_contents;
  } cases[] = {
      {"small text", old_file(100)},
      {"text just over one chunk", old_file(mib + 7)},
      {"mark early", old_file(50, {3})},
      {"mark past the first chunk", old_file(3 * mib, {mib + 1, 2 * mib})},
      {"SAUCE after a mark", old_file(mib + 10) + "\x1A" + sauce(mib + 10)},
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
  }
}

TEST_F(PlacementTest, MissingFileIsCreatedInEveryModeWithoutScratch) {
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    fs::remove(at("new"));
    ASSERT_TRUE(place("new", mode).ok());
    EXPECT_EQ(slurp(at("new")), kScreen);
  }
  EXPECT_FALSE(fs::exists(at("kzswap.tmp")));
}

TEST_F(PlacementTest, InsertOnEmptyFileLeavesEmptyScratch) {
  write_bytes(at("f"), "");
  ASSERT_TRUE(place("f", kInsert).ok());
  EXPECT_EQ(slurp(at("f")), kScreen);
  ASSERT_TRUE(fs::exists(at("kzswap.tmp")));
  EXPECT_EQ(fs::file_size(at("kzswap.tmp")), 0u);
}

TEST_F(PlacementTest, InsertTwiceNewestFirstAndScratchReplacedNotFollowed) {
  write_bytes(at("f"), "old");
  write_bytes(at("victim"), "keep me");
  ASSERT_EQ(::symlink("victim", at("kzswap.tmp").c_str()), 0);
  ASSERT_TRUE(place_screen(at("f"), "DAY1", kInsert, options_).ok());
  ASSERT_TRUE(place_screen(at("f"), "DAY2", kInsert, options_).ok());
  EXPECT_EQ(slurp(at("f")), "DAY2DAY1old");
  EXPECT_EQ(slurp(at("kzswap.tmp")), "DAY1old");
  EXPECT_FALSE(fs::is_symlink(at("kzswap.tmp")));
  EXPECT_EQ(slurp(at("victim")), "keep me");
}

TEST_F(PlacementTest, OtherModeValuesTouchNothing) {
  write_bytes(at("f"), "old");
  for (int mode : {3, -1, 127}) EXPECT_TRUE(place("f", static_cast<PlacementMode>(mode)).ok());
  EXPECT_TRUE(place("absent", static_cast<PlacementMode>(3)).ok());
  EXPECT_EQ(slurp(at("f")), "old");
  EXPECT_EQ(listing(), std::vector<std::string>{"f"});
}

TEST_F(PlacementTest, ReplacementKeepsModeAndFollowsLinks) {
  fs::create_directory(at("real"));
  write_bytes(at("real/f"), "old");
  ASSERT_EQ(::chmod(at("real/f").c_str(), 0604), 0);
  ASSERT_EQ(::symlink("real/f", at("link").c_str()), 0);
  for (PlacementMode mode : {kCreate, kInsert}) {
    ASSERT_TRUE(place("link", mode).ok());
    EXPECT_TRUE(fs::is_symlink(at("link")));
    struct stat st;
    ASSERT_EQ(::stat(at("real/f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
  }
  EXPECT_EQ(slurp(at("real/f")), kScreen + kScreen);
  EXPECT_EQ(listing(), (std::vector<std::string>{"kzswap.tmp", "link", "real"}));
}

TEST_F(PlacementTest, DevicesAreWrittenInPlace) {
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    ASSERT_TRUE(place_screen("/dev/null", kScreen, mode, options_).ok());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    Status s = place_screen("/dev/full", kScreen, mode, options_);
    EXPECT_EQ(s.code(), Status::Code::kCannotWrite);
    EXPECT_EQ(s.subject(), "/dev/full");
  }
  EXPECT_FALSE(fs::exists(at("kzswap.tmp")));
}

TEST_F(PlacementTest, UncreatableFileIsReported) {
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    Status s = place("no/such/folder/f", mode);
    EXPECT_EQ(s.code(), Status::Code::kCannotOpen);
    EXPECT_EQ(s.subject(), at("no/such/folder/f"));
  }
}

TEST_F(PlacementTest, ScratchThatCannotBeMadeStopsBeforeTheFile) {
  write_bytes(at("f"), "old");
  options_.scratch_path = at("missing/kzswap.tmp");
  Status s = place("f", kInsert);
  EXPECT_EQ(s.code(), Status::Code::kCannotOpen);
  EXPECT_EQ(s.subject(), options_.scratch_path);
  EXPECT_EQ(slurp(at("f")), "old");
  EXPECT_EQ(listing(), std::vector<std::string>{"f"});
}

// A full disk in every mode: status, message, the old file byte-identical, no
// temporary file left behind.
TEST_F(PlacementTest, FullDiskLeavesTheOldFileWhole) {
  struct Case {
    const char* name;
    std::string old_contents;
    rlim_t limit;
  } cases[] = {
      {"plain text, no room for the screen", old_file(5000), 5010},
      {"text with a mark", old_file(5000, {4000}), 5010},
      {"limit below the old size", old_file(5000, {10}), 100},
  };
  for (const Case& c : cases) {
    for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
      fs::remove(at("kzswap.tmp"));
      write_bytes(at("f"), c.old_contents);
      int rc = run_in_child(
          [&] {
            Status s = place("f", mode);
            return s.code() == Status::Code::kCannotWrite && s.subject() == at("f") ? 7 : 0;
          },
          // CREATE writes the screen alone, so only a smaller limit stops it.
          file_size_limit(mode == kCreate ? kScreen.size() / 2 : c.limit));
      EXPECT_EQ(rc, 7) << c.name << " mode " << int(mode);
      EXPECT_TRUE(slurp(at("f")) == c.old_contents) << c.name << " mode " << int(mode);
      for (const std::string& name : listing()) EXPECT_TRUE(name == "f" || name == "kzswap.tmp") << name;
    }
  }
}

// A folder that takes no temporary file, with the file itself writable: the
// file is rewritten in place, and the scratch file is a copy, not a link.
TEST_F(PlacementTest, ReadOnlyFolderRewritesInPlace) {
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  fs::create_directory(at("ro"));
  fs::create_directory(at("scratch"));
  ASSERT_EQ(::chmod(at("scratch").c_str(), 0777), 0);
  const std::string old = old_file(3 << 20, {(2 << 20) + 5}) + sauce(5);
  ChildLimits limits;
  if (::geteuid() == 0) limits.user = 65534;  // root ignores folder permissions
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    write_bytes(at("ro/f"), old);
    ASSERT_EQ(::chmod(at("ro/f").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(at("ro").c_str(), 0555), 0);
    const ino_t before = inode(at("ro/f"));
    options_.scratch_path = at("scratch/kzswap.tmp");
    int rc = run_in_child([&] { return place("ro/f", mode).ok() ? 0 : 1; }, limits);
    ASSERT_EQ(::chmod(at("ro").c_str(), 0755), 0);
    EXPECT_EQ(rc, 0) << int(mode);
    EXPECT_EQ(inode(at("ro/f")), before);
    EXPECT_TRUE(slurp(at("ro/f")) == compose_display(mode, old, kScreen)) << int(mode);
    EXPECT_EQ(listing(), (std::vector<std::string>{"ro", "scratch"}));
  }
  EXPECT_TRUE(slurp(at("scratch/kzswap.tmp")) == old);
}

TEST(PrintTest, AnsiStyleAndAsciiScreen) {
  TempDir dir;
  ScreenText t;
  t.yearsago = 1;
  t.event_year = "2025";
  t.quotation = "Q";
  ASSERT_TRUE(place_ansi_screen(dir.path() + "/a", t, kCreate, kComplex).ok());
  EXPECT_EQ(slurp(dir.path() + "/a"), complex_ansi_screen(t));
  ASSERT_TRUE(place_ascii_screen(dir.path() + "/b", t, kCreate).ok());
  EXPECT_EQ(slurp(dir.path() + "/b"), ascii_screen(t));
}

}  // namespace
}  // namespace yy
