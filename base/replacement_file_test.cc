#include "base/replacement_file.h"
#include "base/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/child_process.h"
#include "tests/file_bytes.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

std::size_t entries(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

class FileReplaceTest : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }
  TempDir dir_;
};

TEST_F(FileReplaceTest, ReplacesContentsAndKeepsPermissionBits) {
  std::ofstream(at("f")) << "old contents";
  ASSERT_EQ(::chmod(at("f").c_str(), 0640), 0);
  ASSERT_TRUE(replace_file(at("f"), "new").ok());
  EXPECT_EQ(slurp(at("f")), "new");
  struct stat st;
  ASSERT_EQ(::stat(at("f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(dir_.path()), 1u);  // no temporary file left
}

TEST_F(FileReplaceTest, NewFileGetsTheUmaskMode) {
  mode_t old_mask = ::umask(022);
  Status s = replace_file(at("new"), "x");
  ::umask(old_mask);
  ASSERT_TRUE(s.ok());
  struct stat st;
  ASSERT_EQ(::stat(at("new").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(FileReplaceTest, LinkIsFollowedAndStays) {
  std::filesystem::create_directory(at("real"));
  std::ofstream(at("real/target")) << "old";
  ASSERT_EQ(::symlink("real/target", at("link").c_str()), 0);
  ASSERT_EQ(::symlink("link", at("link2").c_str()), 0);
  ASSERT_TRUE(replace_file(at("link2"), "new").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(at("link")));
  EXPECT_TRUE(std::filesystem::is_symlink(at("link2")));
  EXPECT_EQ(slurp(at("real/target")), "new");
}

TEST_F(FileReplaceTest, DanglingLinkCreatesTheFileItNames) {
  ASSERT_EQ(::symlink("made", at("link").c_str()), 0);
  std::string target;
  ASSERT_TRUE(follow_links(at("link"), &target).ok());
  EXPECT_EQ(target, dir_.path() + "/made");
  ASSERT_TRUE(replace_file(at("link"), "x").ok());
  EXPECT_EQ(slurp(at("made")), "x");
}

TEST_F(FileReplaceTest, FullDiskLeavesTheOldFileAndNoTemporary) {
  std::string old(5000, 'o');
  std::ofstream(at("f")) << old;
  int rc = run_in_child([&] { return replace_file(at("f"), std::string(10000, 'n')).ok() ? 0 : 1; },
                        file_size_limit(4096));
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(slurp(at("f")), old);
  EXPECT_EQ(entries(dir_.path()), 1u);
}

TEST(DirNameTest, Cases) {
  EXPECT_EQ(dir_name("a/b/c"), "a/b");
  EXPECT_EQ(dir_name("c"), ".");
  EXPECT_EQ(dir_name("/c"), "/");
}

}  // namespace
}  // namespace yy
