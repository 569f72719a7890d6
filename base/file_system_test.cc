#include "base/file_system.h"
#include "base/folder.h"
#include "base/temporary_name.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/replacement_file.h"
#include "tests/file_bytes.h"
#include "tests/other_user.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }
  TempDir dir_;
};

// In a sticky world-writable folder a link is followed only when its owner
// is the runner or the folder's owner, as the kernel's protection of shared
// folders has it, whatever the machine's setting of that protection.
TEST_F(FileSystemTest, LinksInASharedFolderFollowTheKernelsRule) {
  YY_SKIP_UNLESS_ROOT();
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  write_bytes(at("victim"), "root's own");
  struct Case {
    const char* name;
    mode_t folder_mode;
    bool folder_is_others;  // the folder belongs to the link's maker
    bool link_is_others;
    bool followed;
  } cases[] = {
      {"another user's link, shared folder of root", 01777, false, true, false},
      {"root's own link, shared folder of root", 01777, false, false, true},
      {"the folder owner's link, shared folder of that user", 01777, true, true, true},
      {"another user's link, folder not sticky", 0777, false, true, true},
      {"another user's link, sticky folder not world-writable", 01775, false, true, true},
  };
  for (const Case& c : cases) {
    fs::remove_all(at("shared"));
    fs::create_directory(at("shared"));
    // The other user may write the folder as its owner or through its group.
    ASSERT_EQ(::chown(at("shared").c_str(), c.folder_is_others ? kOtherUser : 0, kOtherGroup), 0);
    ASSERT_EQ(::chmod(at("shared").c_str(), c.folder_mode), 0);
    const std::string link = at("shared/link");
    auto plant = [&] { return ::symlink(at("victim").c_str(), link.c_str()) == 0 ? 0 : 1; };
    ASSERT_EQ(c.link_is_others ? run_as_other_user(plant) : plant(), 0) << c.name;

    std::string target;
    Status s = follow_links(link, &target);
    if (c.followed) {
      EXPECT_TRUE(s.ok()) << c.name;
      EXPECT_EQ(target, at("victim")) << c.name;
    } else {
      EXPECT_EQ(s.code(), Status::Code::kUnsafeLink) << c.name;
      EXPECT_EQ(replace_file(link, "planted").code(), Status::Code::kUnsafeLink) << c.name;
      EXPECT_EQ(slurp(at("victim")), "root's own") << c.name;
    }

    // A planted link to a folder, on the way to the file, is held to the same rule.
    fs::remove_all(at("victims"));
    fs::create_directory(at("victims"));
    const std::string folder_link = at("shared/texts");
    auto plant_folder = [&] { return ::symlink(at("victims").c_str(), folder_link.c_str()) == 0 ? 0 : 1; };
    ASSERT_EQ(c.link_is_others ? run_as_other_user(plant_folder) : plant_folder(), 0) << c.name;
    Status through = follow_links(folder_link + "/OUT.ANS", &target);
    EXPECT_EQ(through.ok(), c.followed) << c.name;
    if (!c.followed) {
      EXPECT_EQ(through.code(), Status::Code::kUnsafeLink) << c.name;
      EXPECT_EQ(replace_file(folder_link + "/OUT.ANS", "planted").code(), Status::Code::kUnsafeLink) << c.name;
      EXPECT_FALSE(fs::exists(at("victims/OUT.ANS"))) << c.name;
    }
    // Reached through a link of the runner's own outside the shared folder, too.
    fs::remove(at("mine"));
    ASSERT_EQ(::symlink("shared/texts", at("mine").c_str()), 0);
    Status round_about = follow_links(at("mine/OUT.ANS"), &target);
    EXPECT_EQ(round_about.ok(), c.followed) << c.name;
    if (!c.followed) {
      EXPECT_EQ(replace_file(at("mine/OUT.ANS"), "planted").code(), Status::Code::kUnsafeLink) << c.name;
      EXPECT_FALSE(fs::exists(at("victims/OUT.ANS"))) << c.name;
    }
  }
}

// A folder link that leads through itself, or a maze of links that each
// lead through the next twice, ends with an error instead of walking on.
TEST_F(FileSystemTest, LinkMazesEndWithAnError) {
  ASSERT_EQ(::symlink("loop/x", at("loop").c_str()), 0);
  std::string target;
  EXPECT_EQ(follow_links(at("loop/OUT.ANS"), &target).code(), Status::Code::kCannotOpen);
  fs::create_directory(at("d"));
  ASSERT_EQ(::symlink("d", at("m0").c_str()), 0);
  for (int i = 1; i <= 30; ++i) {
    const std::string prev = "m" + std::to_string(i - 1);
    ASSERT_EQ(::symlink((prev + "/../" + prev).c_str(), at("m" + std::to_string(i)).c_str()), 0);
  }
  EXPECT_EQ(follow_links(at("m30/OUT.ANS"), &target).code(), Status::Code::kCannotOpen);
  EXPECT_TRUE(follow_links(at("m2/OUT.ANS"), &target).ok());
}

// A descriptor's link under /proc to a pipe names no path: the kernel is
// left to follow it, and the write goes through it into the pipe.
TEST_F(FileSystemTest, LinkToAPipeIsLeftForTheKernel) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const std::string link = "/proc/self/fd/" + std::to_string(pipe_fds[1]);
  std::string target;
  ASSERT_TRUE(follow_links(link, &target).ok());
  EXPECT_EQ(target, link);
  ASSERT_TRUE(replace_file(link, "through the pipe").ok());
  ::close(pipe_fds[1]);
  char buf[64] = {};
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(::read(pipe_fds[0], buf, sizeof buf))), "through the pipe");
  ::close(pipe_fds[0]);
}

// A link put at a resolved path's place between its resolution and its
// opening is not followed.
TEST_F(FileSystemTest, ResolvedPathsAreOpenedWithoutFollowingALinkPutThere) {
  write_bytes(at("victim"), "kept");
  write_bytes(at("f"), "display");
  std::string target;
  ASSERT_TRUE(follow_links(at("f"), &target).ok());
  fs::remove(at("f"));
  ASSERT_EQ(::symlink(at("victim").c_str(), at("f").c_str()), 0);
  for (File::Mode mode : {File::Mode::kRead, File::Mode::kAppend, File::Mode::kWriteCreate}) {
    File file;
    Status s = File::open_resolved(target, mode, &file);
    EXPECT_EQ(s.root_cause(), std::strerror(ELOOP));
  }
  EXPECT_EQ(slurp(at("victim")), "kept");
  File followed;
  EXPECT_TRUE(File::open(at("f"), File::Mode::kRead, &followed).ok());
}

// What a file was when opened stays with its descriptor, moved or not,
// whatever happens at its name since; a closed file has none; a file the
// open made, which the open did not look at, is asked anew.
TEST_F(FileSystemTest, WhatAFileWasWhenOpenedStaysWithIt) {
  write_bytes(at("f"), "four");
  File opened;
  ASSERT_TRUE(File::open(at("f"), File::Mode::kAppend, &opened).ok());
  ASSERT_TRUE(opened.write("more").ok());
  write_bytes(at("g"), "another file");
  fs::rename(at("g"), at("f"));
  File moved = std::move(opened);
  FileInfo then, now;
  ASSERT_TRUE(moved.info_when_opened(&then).ok());
  ASSERT_TRUE(moved.info(&now).ok());
  EXPECT_TRUE(then.same_file(now));
  EXPECT_FALSE(then.same_file(file_info(at("f"))));
  EXPECT_EQ(then.size, 4u);
  EXPECT_EQ(now.size, 8u);
  ASSERT_TRUE(moved.close().ok());
  EXPECT_FALSE(moved.info_when_opened(&then).ok());
  File made;
  ASSERT_TRUE(File::open(at("new"), File::Mode::kCreateNew, &made).ok());
  ASSERT_TRUE(made.write("x").ok());
  ASSERT_TRUE(made.info_when_opened(&then).ok());
  EXPECT_TRUE(then.regular);
  EXPECT_EQ(then.size, 1u);
  EXPECT_TRUE(then.same_file(file_info(at("new"))));
}

// Temporary names stay within the 255-byte limit of one name whatever the
// target's length, and a name of the limit's length is replaced (not
// written in place).
TEST_F(FileSystemTest, TemporaryNamesFitBesideTheLongestNames) {
  for (std::size_t length : {1u, 200u, 247u, 248u, 249u, 254u, 255u}) {
    const std::string target = at(std::string(length, 'n'));
    const std::string temp = temporary_name_beside(target);
    EXPECT_LE(base_name(temp).size(), 255u) << length;
    EXPECT_EQ(dir_name(temp), dir_.path());
    EXPECT_TRUE(is_temporary_name_for(target, base_name(temp))) << length;
    write_bytes(target, "old");
    struct stat st_before {};
    struct stat st_after {};
    ::stat(target.c_str(), &st_before);
    ASSERT_TRUE(replace_file(target, "new").ok()) << length;
    ::stat(target.c_str(), &st_after);
    EXPECT_EQ(slurp(target), "new") << length;
    EXPECT_NE(st_before.st_ino, st_after.st_ino) << length;
    fs::remove(target);
  }
}

// Only this user's leftovers of the target's own pattern are removed: not
// a name that only looks alike, another file's, a folder or another user's.
TEST_F(FileSystemTest, StaleTemporariesOfTheTargetAlone) {
  const std::string target = at("OUT.ANS");
  write_bytes(target, "display");
  std::vector<std::string> leftovers, kept;
  for (int i = 0; i < 20; ++i) leftovers.push_back(base_name(temporary_name_beside(target)));
  // clang-format off
  kept = {".OUT.ANS.backup", ".OUT.ANS.a1B2c3", ".OUT.ANS.abc", ".OUT.ANS.abcdefg", "OUT.ANS.a1B2c3",
          base_name(temporary_name_beside(at("OTHER.ANS"))), base_name(temporary_name_beside(at("OUT.ANSX")))};
  // clang-format on
  for (const std::string& name : leftovers) write_bytes(at(name), "left");
  for (const std::string& name : kept) write_bytes(at(name), "left");
  const std::string folder = base_name(temporary_name_beside(target));
  fs::create_directory(at(folder));
  std::string others;
  if (running_as_root()) {
    others = base_name(temporary_name_beside(target));
    write_bytes(at(others), "another user's");
    ASSERT_EQ(::chown(at(others).c_str(), kOtherUser, kOtherGroup), 0);
  }
  Place place;
  ASSERT_TRUE(find_place(target, &place).ok());
  remove_stale_replacements(place);
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(at(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(at(name))) << name;
  EXPECT_TRUE(fs::exists(at(folder)));
  if (running_as_root()) {
    EXPECT_TRUE(fs::exists(at(others)));
  }
  EXPECT_EQ(slurp(target), "display");
  // Two targets of one folder: its names listed once for both.
  const std::string other = base_name(temporary_name_beside(at("OTHER.ANS")));
  write_bytes(at(other), "left");
  remove_stale_replacements(place.folder, {"OUT.ANS", "OTHER.ANS"});
  EXPECT_FALSE(fs::exists(at(other)));
  EXPECT_TRUE(fs::exists(at(".OUT.ANS.backup")));
}

// The places a PlaceFinder finds in the current folder or the root share its
// one held folder; what each walk saw at the place is what Place::info()
// says there: a file, a link's file, nothing, a folder's own name.
TEST_F(FileSystemTest, PlacesFoundTogetherShareTheirStartingFolder) {
  fs::create_directory(at("sub"));
  write_bytes(at("file"), "file");
  ASSERT_EQ(::symlink("sub/../file", at("link").c_str()), 0);
  struct InFolder {  // the test's folder as the current one while it runs
    explicit InFolder(const std::string& dir) : before(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(before); }
    fs::path before;
  } in_folder(dir_.path());
  PlaceFinder finder;
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {{"file", "file"}, {"link", "file"}, {"missing", "missing"}, {"sub/", "."}, {"./file", "file"}};
  std::vector<Place> places;
  for (const Case& c : cases) {
    Place place;
    FileInfo seen;
    ASSERT_TRUE(finder.find(c.path, &place, true, &seen).ok()) << c.path;
    EXPECT_EQ(place.name, c.name) << c.path;
    const FileInfo now = place.info();
    EXPECT_EQ(seen.exists, now.exists) << c.path;
    EXPECT_EQ(seen.directory, now.directory) << c.path;
    EXPECT_TRUE(!now.exists || seen.same_file(now)) << c.path;
    places.push_back(place);
  }
  Place rooted;
  ASSERT_TRUE(finder.find(at("file"), &rooted).ok());
  EXPECT_TRUE(places[0].folder.shares_handle(places[2].folder));
  EXPECT_TRUE(places[0].folder.shares_handle(places[4].folder));
  EXPECT_FALSE(places[0].folder.shares_handle(places[3].folder));  // sub, reached from the current folder
  EXPECT_TRUE(places[0].folder.same_folder(places[1].folder));
  EXPECT_TRUE(places[0].folder.same_folder(rooted.folder));
  EXPECT_FALSE(places[0].folder.same_folder(places[3].folder));
  EXPECT_TRUE(file_info(at("file")).same_file(places[1].info()));
}

// What the PATH search for the program takes: a regular file this user may
// run, links followed; never a folder, which every look at a name passes.
TEST_F(FileSystemTest, OnlyARegularFileThisUserMayRunIsExecutable) {
  write_bytes(at("prog"), "#!/bin/sh\n");
  ASSERT_EQ(::chmod(at("prog").c_str(), 0755), 0);
  write_bytes(at("text"), "text");
  ASSERT_EQ(::chmod(at("text").c_str(), 0644), 0);
  fs::create_directory(at("folder"));
  ASSERT_EQ(::chmod(at("folder").c_str(), 0755), 0);
  fs::create_symlink(at("prog"), at("link"));
  struct Case {
    const char* name;
    bool executable;
  } cases[] = {
      {"prog", true}, {"link", true}, {"text", false}, {"folder", false}, {"missing", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_executable(at(c.name)), c.executable) << c.name;
}

// Another user is judged by the one class it falls in, as exec judges it:
// the owner's bit for its own file, the group's for a group it is in (its
// primary one or another), the others' bit otherwise.
TEST_F(FileSystemTest, AnotherUserMayRunByTheBitOfItsClass) {
  YY_SKIP_UNLESS_ROOT();
  constexpr gid_t kSupplementary = 4242;
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool executable;
  } cases[] = {
      {"root_only", 0, 0, 0700, false},
      {"others_may", 0, 0, 0701, true},
      {"primary_group_may", 0, kOtherGroup, 0710, true},
      {"other_group_may", 0, kSupplementary, 0710, true},
      {"group_may_not", 0, kOtherGroup, 0701, false},
      {"owner_may_not", kOtherUser, 0, 0071, false},
      {"owner_may", kOtherUser, 0, 0100, true},
  };
  for (const Case& c : cases) {
    write_bytes(at(c.name), "#!/bin/sh\n");
    ASSERT_EQ(::chown(at(c.name).c_str(), c.owner, c.group), 0) << c.name;
    ASSERT_EQ(::chmod(at(c.name).c_str(), c.mode), 0) << c.name;
  }
  for (const Case& c : cases) {
    const int wrong =
        run_as_other_user([&] { return is_executable(at(c.name)) == c.executable ? 0 : 1; }, {kSupplementary});
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST_F(FileSystemTest, SameFileBySpellingLinkOrInode) {
  fs::create_directory(at("sub"));
  write_bytes(at("a"), "a");
  ASSERT_EQ(::symlink("a", at("link").c_str()), 0);
  ASSERT_EQ(::link(at("a").c_str(), at("hard").c_str()), 0);
  EXPECT_TRUE(same_file(at("a"), at("sub/../a")));
  EXPECT_TRUE(same_file(at("a"), at("link")));
  EXPECT_TRUE(same_file(at("a"), at("hard")));
  EXPECT_FALSE(same_place(at("a"), at("hard")));
  EXPECT_TRUE(same_place(at("a"), at("link")));
  EXPECT_TRUE(same_file(at("new"), at("sub/../new")));  // neither exists yet
  EXPECT_FALSE(same_file(at("new"), at("sub/new")));
  EXPECT_FALSE(same_file(at("a"), at("new")));
}

}  // namespace
}  // namespace yy
