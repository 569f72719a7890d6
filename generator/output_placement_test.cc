#include "generator/output_placement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "base/checkpoint.h"
#include "base/file_system.h"
#include "base/replacement_file.h"
#include "base/system_call_seam_posix.h"
#include "base/temporary_name.h"
#include "formats/config_record.h"
#include "formats/display_layout.h"
#include "tests/child_process.h"
#include "tests/display_fixture.h"
#include "tests/display_oracle.h"
#include "tests/file_bytes.h"
#include "tests/other_user.h"
#include "tests/sauce_record.h"
#include "tests/temp_dir.h"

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

class PlacementTest : public ::testing::Test {
 protected:
  PlacementTest() { options_.scratch_path = at("kzswap.tmp"); }
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }
  Status place(const std::string& name, PlacementMode mode) { return place_screen(at(name), kScreen, mode, options_); }
  std::vector<std::string> listing() const { return names_in(dir_.path()); }

  TempDir dir_;
  PlacementOptions options_;
};

// The file engine gives the layout each case spells out by hand (the text
// before the first mark, the tail from it, and the tail as it must read
// with the screen placed, its SAUCE FileSize grown by the screen), across
// chunk boundaries.
TEST_F(PlacementTest, FilesHoldTheLayoutOfEveryMode) {
  const std::size_t mib = 1 << 20;
  const std::string marks = old_file(3 * mib, {mib + 1, 2 * mib});
  const auto grown = static_cast<std::uint32_t>(mib + 10 + kScreen.size());
  struct Case {
    const char* name;
    std::string text;      // the old contents before the first mark
    std::string tail;      // the old contents from the first mark on
    std::string new_tail;  // the tail after the screen was placed
  } cases[] = {
      {"small text", old_file(100), "", ""},
      {"text just over one chunk", old_file(mib + 7), "", ""},
      {"mark early", old_file(50).substr(0, 3), old_file(50, {3}).substr(3), old_file(50, {3}).substr(3)},
      {"mark past the first chunk", marks.substr(0, mib + 1), marks.substr(mib + 1), marks.substr(mib + 1)},
      {"SAUCE after a mark", old_file(mib + 10), "\x1A" + sauce(mib + 10), "\x1A" + sauce(grown)},
      {"SAUCE whose FileSize is not recorded", old_file(300), "\x1A" + sauce(0), "\x1A" + sauce(0)},
      {"SAUCE without a mark", old_file(300) + sauce(300), "", ""},
      {"CR LF and CR kept", "line\r\nstray\rcr\n", "", ""},
  };
  for (const Case& c : cases) {
    const std::string old = c.text + c.tail;
    for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
      write_bytes(at("f"), old);
      ASSERT_TRUE(place("f", mode).ok()) << c.name;
      const std::string expected = mode == kCreate   ? kScreen
                                   : mode == kAppend ? c.text + kScreen + c.new_tail
                                                     : kScreen + c.text + c.new_tail;
      EXPECT_TRUE(slurp(at("f")) == expected) << c.name << " mode " << int(mode);
      if (mode == kInsert) {
        EXPECT_TRUE(slurp(at("kzswap.tmp")) == old) << c.name;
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

// Devices, FIFOs and a descriptor's link to a pipe are written in place in
// every mode, never replaced by a plain file; a FIFO that nothing reads
// fails at once as "could not create".
TEST_F(PlacementTest, DevicesFifosAndPipeLinksAreWrittenInPlace) {
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);
  if (running_as_root()) {
    // The null and full devices, made in the test's own folder.
    ASSERT_EQ(::mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(::mknod(at("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  }
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    Status no_reader = place("fifo", mode);
    EXPECT_EQ(no_reader.code(), Status::Code::kCannotOpen) << int(mode);
    EXPECT_EQ(no_reader.subject(), at("fifo"));

    int reader = ::open(at("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(place("fifo", mode).ok()) << int(mode);
    char buf[256] = {};
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(::read(reader, buf, sizeof buf))), kScreen);
    ::close(reader);

    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    ASSERT_TRUE(place_screen("/proc/self/fd/" + std::to_string(pipe_fds[1]), kScreen, mode, options_).ok());
    ::close(pipe_fds[1]);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(::read(pipe_fds[0], buf, sizeof buf))), kScreen);
    ::close(pipe_fds[0]);

    if (running_as_root()) {
      ASSERT_TRUE(place("null", mode).ok());
      Status full = place("full", mode);
      EXPECT_EQ(full.code(), Status::Code::kCannotWrite);
      EXPECT_EQ(full.subject(), at("full"));
    }
  }
  EXPECT_TRUE(fs::is_fifo(at("fifo")));
  if (running_as_root()) {
    EXPECT_TRUE(fs::is_character_file(at("null")));
    EXPECT_TRUE(fs::is_character_file(at("full")));
  }
  EXPECT_FALSE(fs::exists(at("kzswap.tmp")));
}

// A link another user planted in a shared sticky folder is refused before
// anything is written; the file it names keeps its contents.
TEST_F(PlacementTest, PlantedLinkInASharedFolderIsRefused) {
  YY_SKIP_UNLESS_ROOT();
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  write_bytes(at("passwd-copy"), "root:x:0:0\n");
  fs::create_directory(at("shared"));
  ASSERT_EQ(::chmod(at("shared").c_str(), 01777), 0);
  const std::string link = at("shared/OUT.ANS");
  ASSERT_EQ(run_as_other_user([&] { return ::symlink(at("passwd-copy").c_str(), link.c_str()) == 0 ? 0 : 1; }), 0);
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    Status s = place_screen(link, kScreen, mode, options_);
    EXPECT_EQ(s.code(), Status::Code::kUnsafeLink) << int(mode);
    EXPECT_EQ(s.subject(), link);
  }
  EXPECT_EQ(slurp(at("passwd-copy")), "root:x:0:0\n");
  EXPECT_FALSE(fs::exists(at("kzswap.tmp")));
}

// INSERT's copy of the old contents grants no one more than the display
// file: it takes the display file's owner, group and mode, not those of a
// file planted at its place. The copy is made when no link can be (the
// scratch file on another file system) and in a folder that takes no
// temporary file.
TEST_F(PlacementTest, ScratchCopyTakesTheDisplayFilesAttributes) {
  YY_SKIP_UNLESS_ROOT();
  const std::string other_fs = "/dev/shm";
  if (!fs::is_directory(other_fs) || fs::status(other_fs).permissions() == fs::perms::none) {
    GTEST_SKIP() << "no /dev/shm";
  }
  struct stat here {
  }, there{};
  ::stat(dir_.path().c_str(), &here);
  ::stat(other_fs.c_str(), &there);
  if (here.st_dev == there.st_dev) GTEST_SKIP() << "/dev/shm is on the test folder's file system";
  const std::string scratch = other_fs + "/yy-scratch-" + std::to_string(::getpid());
  write_bytes(scratch, "");
  ASSERT_EQ(::chown(scratch.c_str(), kOtherUser, kOtherGroup), 0);
  ASSERT_EQ(::chmod(scratch.c_str(), 0666), 0);
  write_bytes(at("f"), "root only");
  ASSERT_EQ(::chown(at("f").c_str(), 0, 4242), 0);
  ASSERT_EQ(::chmod(at("f").c_str(), 0640), 0);
  options_.scratch_path = scratch;
  Status s = place("f", kInsert);
  struct stat st {};
  ::stat(scratch.c_str(), &st);
  const std::string kept = slurp(scratch);
  fs::remove(scratch);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(kept, "root only");
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 4242u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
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

// A folder that takes no temporary file, with the file itself writable: a
// write in place never moves old bytes without a copy of them elsewhere.
// CREATE and a plain APPEND write in place, INSERT moves the old bytes once
// the scratch file holds a real copy of them (not a link), and APPEND in
// front of a mark is refused, naming the folder, with the file untouched.
// A shared sticky folder, where another user's file may be written but not
// replaced, is such a folder, and no run leaves a file behind there.
class InPlaceFolderTest : public PlacementTest {
 protected:
  // The folder "ro" that takes no temporary file.
  struct Folder {
    mode_t mode;
    bool others_file;     // the display file belongs to another user than the runner
    const char* scratch;  // INSERT's scratch file
  };

  void SetUp() override {
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
    fs::create_directory(at("scratch"));
    ASSERT_EQ(::chmod(at("scratch").c_str(), 0777), 0);
    fs::create_directory(at("ro"));
  }

  // Places the screen in "ro/f" in every mode, in a folder as `folder` says.
  void expect_in_place_only_with_a_copy(const Folder& folder) {
    const std::string marked = old_file(3 << 20, {(2 << 20) + 5}) + sauce(5);
    const std::string plain = old_file(100000);
    struct Case {
      PlacementMode mode;
      const std::string& old;
      Status::Code code;
    } cases[] = {
        {kCreate, marked, Status::Code::kOk},
        {kAppend, plain, Status::Code::kOk},
        {kInsert, marked, Status::Code::kOk},
        {kAppend, marked, Status::Code::kNoSafeWay},
    };
    ChildLimits limits;
    // Root ignores folder permissions and the sticky bit: the run is another user's.
    if (running_as_root()) limits.user = folder.others_file ? 4243 : kOtherUser;
    const std::string scratch = at(folder.scratch);
    for (const Case& c : cases) {
      fs::remove(scratch);
      ASSERT_EQ(::chmod(at("ro").c_str(), 0755), 0);
      write_bytes(at("ro/f"), c.old);
      if (folder.others_file) {
        ASSERT_EQ(::chown(at("ro/f").c_str(), kOtherUser, kOtherGroup), 0);
      }
      ASSERT_EQ(::chmod(at("ro/f").c_str(), 0666), 0);
      ASSERT_EQ(::chmod(at("ro").c_str(), folder.mode), 0);
      const ino_t before = inode(at("ro/f"));
      options_.scratch_path = scratch;
      int rc = run_in_child(
          [&] {
            Status s = place("ro/f", c.mode);
            if (s.code() != c.code) return 1;
            return s.ok() || s.subject() == at("ro") ? 0 : 2;
          },
          limits);
      ASSERT_EQ(::chmod(at("ro").c_str(), 0755), 0);
      EXPECT_EQ(rc, 0) << "mode " << int(c.mode);
      EXPECT_EQ(inode(at("ro/f")), before);
      const std::string expected = c.code == Status::Code::kOk ? compose_display(c.mode, c.old, kScreen) : c.old;
      EXPECT_TRUE(slurp(at("ro/f")) == expected) << "mode " << int(c.mode);
      EXPECT_EQ(fs::exists(scratch), c.mode == kInsert);
      if (c.mode == kInsert) {
        EXPECT_TRUE(slurp(scratch) == c.old);
        EXPECT_NE(inode(scratch), before);
      }
      // No temporary file or second name stays anywhere.
      EXPECT_EQ(listing(), (std::vector<std::string>{"ro", "scratch"}));
      std::vector<std::string> expected_names = {"f"};
      if (c.mode == kInsert && scratch == at("ro/kzswap.tmp")) expected_names.push_back("kzswap.tmp");
      EXPECT_EQ(names_in(at("ro")), expected_names) << "mode " << int(c.mode);
      for (const auto& e : fs::directory_iterator(at("scratch"))) EXPECT_EQ(e.path().filename(), "kzswap.tmp");
    }
  }
};

TEST_F(InPlaceFolderTest, ReadOnlyFolderRewritesInPlaceOnlyWithACopy) {
  expect_in_place_only_with_a_copy({0555, false, "scratch/kzswap.tmp"});
}

TEST_F(InPlaceFolderTest, SharedStickyFolderRewritesAnotherUsersFileInPlaceOnlyWithACopy) {
  if (!running_as_root()) GTEST_SKIP() << "needs root, to act as two other users";
  expect_in_place_only_with_a_copy({01777, true, "scratch/kzswap.tmp"});
}

TEST_F(InPlaceFolderTest, SharedStickyFolderHoldingTheScratchFileTooKeepsNoOtherFile) {
  if (!running_as_root()) GTEST_SKIP() << "needs root, to act as two other users";
  expect_in_place_only_with_a_copy({01777, true, "ro/kzswap.tmp"});
}

// Another user's scratch file in the shared folder cannot be replaced:
// INSERT stops before the display file, and leaves nothing behind.
TEST_F(InPlaceFolderTest, AnotherUsersScratchFileInASharedFolderStopsInsert) {
  if (!running_as_root()) GTEST_SKIP() << "needs root, to act as two other users";
  write_bytes(at("ro/f"), "old");
  write_bytes(at("ro/kzswap.tmp"), "another user's");
  for (const char* name : {"ro/f", "ro/kzswap.tmp"}) {
    ASSERT_EQ(::chown(at(name).c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(at(name).c_str(), 0666), 0);
  }
  ASSERT_EQ(::chmod(at("ro").c_str(), 01777), 0);
  options_.scratch_path = at("ro/kzswap.tmp");
  ChildLimits third_user;
  third_user.user = 4243;
  const int rc = run_in_child(
      [&] {
        Status s = place("ro/f", kInsert);
        return s.code() == Status::Code::kCannotOpen && s.subject() == at("ro/kzswap.tmp") ? 0 : 1;
      },
      third_user);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(slurp(at("ro/f")), "old");
  EXPECT_EQ(slurp(at("ro/kzswap.tmp")), "another user's");
  EXPECT_EQ(names_in(at("ro")), (std::vector<std::string>{"f", "kzswap.tmp"}));
}

// Another program's lines, added while the new version was built, are not
// lost with the rename: the copy is built again. The seam adds a line at
// each read that does not go on from where the last one ended (the start
// of a pass over the file), as another program writing meanwhile would; one
// that keeps adding makes the run give up with the file as it stands.
std::string appender_path;
int appends_left = 0;
off_t last_read_end = -1;
ssize_t appending_pread(int fd, void* buf, std::size_t n, off_t offset) {
  if (appends_left > 0 && offset != last_read_end) {
    --appends_left;
    std::ofstream(appender_path, std::ios::app) << "another program's line\n";
  }
  const ssize_t got = ::pread(fd, buf, n, offset);
  last_read_end = offset + std::max<ssize_t>(got, 0);
  return got;
}

TEST_F(PlacementTest, LinesAddedMeanwhileAreKept) {
  const SystemCallSeam saved = system_call_seam();
  system_call_seam().pread = appending_pread;
  appender_path = at("f");
  const std::string old = old_file(5000, {4000});
  for (PlacementMode mode : {kAppend, kInsert}) {
    write_bytes(at("f"), old);
    appends_left = 1;
    Status s = place("f", mode);
    EXPECT_TRUE(s.ok()) << s.message();
    const std::string with_line = old + "another program's line\n";
    EXPECT_TRUE(slurp(at("f")) == compose_display(mode, with_line, kScreen)) << int(mode);

    write_bytes(at("f"), old);
    appends_left = 1000;
    s = place("f", mode);
    EXPECT_EQ(s.code(), Status::Code::kChanged) << int(mode);
    EXPECT_EQ(s.subject(), at("f"));
    const std::string now = slurp(at("f"));
    EXPECT_EQ(now.substr(0, old.size()), old) << "the file as the other program left it";
    EXPECT_EQ(now.find(kScreen), std::string::npos);
  }
  system_call_seam() = saved;
  for (const std::string& name : listing()) EXPECT_TRUE(name == "f" || name == "kzswap.tmp") << name;
}

// Writes in place that fail part way say what they left. Before any old
// byte is overwritten the file is cut back and kept; after, the run says it
// is damaged, and INSERT's scratch file, flushed to disk before the first
// write to the display file, holds the old contents. The seam fails the
// display file's write after `writes_before_failure` of them, half of it
// written, and notes
// whether a file in the scratch folder was flushed before the first.
std::string display_path, scratch_folder;
int writes_before_failure = 0;
bool scratch_flushed = false, flushed_before_writing = false, written = false;

std::string path_of(int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}
int noting_fsync(int fd) {
  if (dir_name(path_of(fd)) == scratch_folder) scratch_flushed = true;
  return ::fsync(fd);
}
ssize_t failing_pwrite(int fd, const void* buf, std::size_t n, off_t offset) {
  if (path_of(fd) == display_path) {
    if (!written) flushed_before_writing = scratch_flushed;
    written = true;
    // The failing write goes half way first, as on a disk that fills up.
    if (writes_before_failure == 0 && n > 1) {
      --writes_before_failure;
      return ::pwrite(fd, buf, n / 2, offset);
    }
    if (writes_before_failure-- <= 0) {
      errno = EIO;
      return -1;
    }
  }
  return ::pwrite(fd, buf, n, offset);
}

TEST_F(PlacementTest, FailedWritesInPlaceSayWhatTheyLeft) {
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  fs::create_directory(at("ro"));
  fs::create_directory(at("scratch"));
  ASSERT_EQ(::chmod(at("scratch").c_str(), 0777), 0);
  const std::string short_old = "an old line\r\n";  // shorter than the screen
  const std::string long_old = old_file(100000);
  struct Case {
    PlacementMode mode;
    const std::string& old;
    int writes_before_failure;
    Status::Code code;
  } cases[] = {
      {kCreate, short_old, 0, Status::Code::kCannotWrite},  // the part past the old end
      {kCreate, short_old, 1, Status::Code::kDamaged},      // the head, over the old bytes
      {kInsert, long_old, 0, Status::Code::kCannotWrite},   // the new end
      {kInsert, long_old, 1, Status::Code::kDamaged},       // the first move of old bytes
  };
  ChildLimits limits;
  // Root ignores the folder's permissions: the run is another user's.
  if (running_as_root()) limits.user = kOtherUser;
  options_.scratch_path = at("scratch/kzswap.tmp");
  for (const Case& c : cases) {
    fs::remove(at("scratch/kzswap.tmp"));
    ASSERT_EQ(::chmod(at("ro").c_str(), 0755), 0);
    write_bytes(at("ro/f"), c.old);
    ASSERT_EQ(::chmod(at("ro/f").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(at("ro").c_str(), 0555), 0);
    display_path = fs::canonical(at("ro/f")).string();
    scratch_folder = fs::canonical(at("scratch")).string();
    const int rc = run_in_child(
        [&] {
          system_call_seam().fsync = noting_fsync;
          system_call_seam().pwrite = failing_pwrite;
          writes_before_failure = c.writes_before_failure;
          Status s = place("ro/f", c.mode);
          if (s.code() != c.code || s.subject() != at("ro/f")) return 1;
          return c.mode == kInsert && !flushed_before_writing ? 2 : 0;
        },
        limits);
    ASSERT_EQ(::chmod(at("ro").c_str(), 0755), 0);
    EXPECT_EQ(rc, 0) << int(c.mode) << " failing after " << c.writes_before_failure << " writes";
    if (c.code == Status::Code::kCannotWrite) {
      EXPECT_TRUE(slurp(at("ro/f")) == c.old) << int(c.mode);
    } else {
      EXPECT_FALSE(slurp(at("ro/f")) == c.old) << int(c.mode);
    }
    if (c.mode == kInsert) {
      EXPECT_TRUE(slurp(at("scratch/kzswap.tmp")) == c.old);
    }
  }
}

// A run waits a bounded time for another holding the folder's lock, then
// fails about the folder with the file untouched.
TEST_F(PlacementTest, HeldLockTimesOut) {
  write_bytes(at("f"), "old");
  const int holder = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  options_.lock_wait = std::chrono::milliseconds(50);
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    Status s = place("f", mode);
    EXPECT_EQ(s.code(), Status::Code::kBusy) << int(mode);
    EXPECT_EQ(s.subject(), dir_.path());
  }
  ::close(holder);
  EXPECT_EQ(slurp(at("f")), "old");
  EXPECT_TRUE(place("f", kCreate).ok());
}

// What killed runs left (temporary files of the display file's and the
// scratch file's pattern) is removed by the next run.
TEST_F(PlacementTest, LeftoversOfKilledRunsAreRemoved) {
  write_bytes(at("f"), "old");
  write_bytes(temporary_name_beside(at("f")), "a killed run's copy");
  write_bytes(temporary_name_beside(at("kzswap.tmp")), "a killed run's link");
  const std::string other = temporary_name_beside(at("g"));
  write_bytes(other, "another file's");
  ASSERT_TRUE(place("f", kInsert).ok());
  EXPECT_EQ(listing(), (std::vector<std::string>{base_name(other), "f", "kzswap.tmp"}));
}

// A display file with other names (hard links): a replacement leaves them
// the old contents and says so; a plain APPEND writes the one file.
TEST_F(PlacementTest, OtherNamesOfTheFileAreReported) {
  std::vector<std::string> told;
  options_.other_names_keep_old = [&](const std::string& name) { told.push_back(name); };
  struct Case {
    PlacementMode mode;
    std::string old;
    bool split;
  } cases[] = {{kCreate, "old", true}, {kInsert, "old", true}, {kAppend, "old\x1A", true}, {kAppend, "old", false}};
  for (const Case& c : cases) {
    fs::remove(at("f"));
    fs::remove(at("other"));
    write_bytes(at("f"), c.old);
    ASSERT_EQ(::link(at("f").c_str(), at("other").c_str()), 0);
    told.clear();
    ASSERT_TRUE(place("f", c.mode).ok());
    EXPECT_EQ(told, c.split ? std::vector<std::string>{at("f")} : std::vector<std::string>{}) << int(c.mode);
    EXPECT_EQ(slurp(at("other")) == c.old, c.split) << int(c.mode);
    EXPECT_TRUE(slurp(at("f")) == compose_display(c.mode, c.old, kScreen));
  }
  told.clear();
  fs::remove(at("other"));
  ASSERT_TRUE(place("f", kInsert).ok());  // kzswap.tmp, the old version's name, is no other name
  EXPECT_TRUE(told.empty());
}

// A sparse display file's copies keep its holes.
TEST_F(PlacementTest, HolesStayHoles) {
  constexpr off_t kHole = 64 << 20;
  struct Case {
    const char* name;
    PlacementMode mode;
    std::string tail;  // after the hole
  } cases[] = {
      {"INSERT, copied in the kernel", kInsert, "text after the hole"},
      {"INSERT, a SAUCE record to move", kInsert, "text\x1A" + sauce(4)},
      {"APPEND in front of a mark", kAppend, "text\x1A tail"},
  };
  for (const Case& c : cases) {
    fs::remove(at("f"));
    fs::remove(at("kzswap.tmp"));
    {
      std::ofstream out(at("f"), std::ios::binary);
      out << "head";
    }
    ASSERT_EQ(::truncate(at("f").c_str(), kHole), 0);
    std::ofstream(at("f"), std::ios::binary | std::ios::app) << c.tail;
    struct stat before {};
    ::stat(at("f").c_str(), &before);
    if (before.st_blocks * 512 > kHole / 2) GTEST_SKIP() << "the test folder's file system keeps no holes";
    ASSERT_TRUE(place("f", c.mode).ok()) << c.name;
    for (const char* name : {"f", "kzswap.tmp"}) {
      if (!fs::exists(at(name))) continue;
      struct stat st {};
      ::stat(at(name).c_str(), &st);
      EXPECT_LT(st.st_blocks * 512, kHole / 4) << c.name << " " << name;
    }
    const std::string old = "head" + std::string(static_cast<std::size_t>(kHole) - 4, '\0') + c.tail;
    EXPECT_TRUE(slurp(at("f")) == compose_display(c.mode, old, kScreen)) << c.name;
  }
}

// Another user's swap of names, made by the seam at the moment between the
// run's look at a name and its use of what it saw: the temporary file
// swapped for a link to a victim before it gets its attributes, the display
// file or FIFO swapped for a link to another FIFO after it was found. No
// byte, mode or ACL reaches the victim.
std::string swap_point;
std::function<void()> swap_action;
void swapping_checkpoint(const char* point) {
  if (swap_point == point && swap_action) std::exchange(swap_action, nullptr)();
}

TEST_F(PlacementTest, NamesSwappedBetweenTheLookAndTheUseReachNoOtherFile) {
  checkpoint_hook() = swapping_checkpoint;
  write_bytes(at("victim"), "secret");
  ASSERT_EQ(::chmod(at("victim").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(at("victim.fifo").c_str(), 0600), 0);
  const int victim_reader = ::open(at("victim.fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(victim_reader, 0);
  // The temporary file beside OUT.ANS, whatever its name.
  auto temporary = [&] {
    for (const std::string& name : listing()) {
      if (name.rfind(".OUT.ANS.", 0) == 0) return at(name);
    }
    return std::string();
  };
  auto link_over = [&](const std::string& target, const std::string& path) {
    ASSERT_EQ(::symlink(target.c_str(), at("planted").c_str()), 0);
    ASSERT_EQ(::rename(at("planted").c_str(), path.c_str()), 0);
  };
  struct Case {
    const char* what;
    const char* point;
    bool display_is_fifo;
    bool through_replace_file;  // the way yoredb and yoreset replace a file
    std::function<void()> swap;
  } cases[] = {
      {"temporary file, placing", "created", false, false, [&] { link_over(at("victim"), temporary()); }},
      {"temporary file, replacing", "created", false, true, [&] { link_over(at("victim"), temporary()); }},
      {"display file, placing", "found", false, false, [&] { link_over(at("victim.fifo"), at("OUT.ANS")); }},
      {"display file, replacing", "found", false, true, [&] { link_over(at("victim.fifo"), at("OUT.ANS")); }},
      {"display FIFO, placing", "found", true, false, [&] { link_over(at("victim.fifo"), at("OUT.ANS")); }},
      {"display FIFO, replacing", "found", true, true, [&] { link_over(at("victim.fifo"), at("OUT.ANS")); }},
  };
  for (const Case& c : cases) {
    fs::remove(at("OUT.ANS"));
    if (c.display_is_fifo) {
      ASSERT_EQ(::mkfifo(at("OUT.ANS").c_str(), 0666), 0);
    } else {
      write_bytes(at("OUT.ANS"), "old");
      ASSERT_EQ(::chmod(at("OUT.ANS").c_str(), 0666), 0);
    }
    // A reader on the display FIFO, so that only the swap can make a write fail.
    const int display_reader = c.display_is_fifo ? ::open(at("OUT.ANS").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    swap_point = c.point;
    swap_action = c.swap;
    Status s = c.through_replace_file ? replace_file(at("OUT.ANS"), kScreen) : place("OUT.ANS", kCreate);
    EXPECT_FALSE(swap_action) << c.what << ": the swap was never made";
    if (display_reader >= 0) ::close(display_reader);
    struct stat st;
    ASSERT_EQ(::stat(at("victim").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << c.what;
    EXPECT_EQ(::getxattr(at("victim").c_str(), "system.posix_acl_access", nullptr, 0), -1) << c.what;
    EXPECT_EQ(slurp(at("victim")), "secret") << c.what;
    char buf[64];
    EXPECT_LE(::read(victim_reader, buf, sizeof buf), 0) << c.what << ": bytes reached the victim FIFO";
    // Nothing reached the victim, whether the run then failed or placed the
    // screen in a file of its own; no temporary file stays.
    if (s.ok()) {
      EXPECT_EQ(slurp(at("OUT.ANS")), kScreen) << c.what;
    }
    EXPECT_EQ(temporary(), "") << c.what;
  }
  ::close(victim_reader);
  checkpoint_hook() = nullptr;
}

// A run stopped in the middle of a rewrite in place (by SIGKILL or a power
// loss, which nothing can hold back) leaves the mark beside its copy; the
// next run refuses to touch the file or the copy, and says which file.
TEST_F(PlacementTest, RunStoppedDuringAMoveInPlaceIsNoticedByTheNext) {
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  fs::create_directory(at("ro"));
  const std::string old = old_file(300000);
  write_bytes(at("ro/f"), old);
  ASSERT_EQ(::chmod(at("ro/f").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(at("ro").c_str(), 0555), 0);
  ChildLimits limits;
  if (running_as_root()) limits.user = kOtherUser;  // root ignores the folder's mode
  // SIGTERM, SIGINT and SIGHUP wait until the move is done and its mark gone.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    static int to_raise;
    to_raise = sig;
    checkpoint_hook() = [](const char* point) {
      if (std::string(point) == "moving") ::raise(to_raise);
    };
    ASSERT_EQ(::chmod(at("ro").c_str(), 0755), 0);
    write_bytes(at("ro/f"), old);
    ASSERT_EQ(::chmod(at("ro").c_str(), 0555), 0);
    EXPECT_EQ(run_in_child([&] { return place("ro/f", kInsert).ok() ? 0 : 1; }, limits), -1) << sig;
    EXPECT_TRUE(slurp(at("ro/f")) == compose_display(kInsert, old, kScreen)) << sig;
    EXPECT_FALSE(fs::exists(at("kzswap.tmp.unfinished"))) << sig;
  }
  ASSERT_EQ(::chmod(at("ro").c_str(), 0755), 0);
  write_bytes(at("ro/f"), old);
  ASSERT_EQ(::chmod(at("ro").c_str(), 0555), 0);
  checkpoint_hook() = [](const char* point) {
    if (std::string(point) == "moving") ::raise(SIGKILL);
  };
  EXPECT_EQ(run_in_child([&] { return place("ro/f", kInsert).ok() ? 0 : 1; }, limits), -1);
  checkpoint_hook() = nullptr;
  const std::string damaged = slurp(at("ro/f"));
  ASSERT_NE(damaged, old);
  ASSERT_TRUE(slurp(at("kzswap.tmp")) == old);
  ASSERT_TRUE(fs::exists(at("kzswap.tmp.unfinished")));
  struct Case {
    PlacementMode mode;
    const char* file;
  } cases[] = {{kInsert, "ro/f"}, {kInsert, "other"}, {kAppend, "ro/f"}, {kCreate, "ro/f"}};
  for (const Case& c : cases) {
    int rc = run_in_child(
        [&] {
          Status s = place(c.file, c.mode);
          return s.code() == Status::Code::kUnfinished && s.subject() == at("ro/f") ? 0 : 1;
        },
        limits);
    EXPECT_EQ(rc, 0) << c.file << " mode " << int(c.mode);
    EXPECT_TRUE(slurp(at("ro/f")) == damaged);
    EXPECT_TRUE(slurp(at("kzswap.tmp")) == old);
  }
  // Another file in another mode is placed as usual.
  EXPECT_EQ(run_in_child([&] { return place("other", kAppend).ok() ? 0 : 1; }, limits), 0);
  ASSERT_EQ(::chmod(at("ro").c_str(), 0755), 0);
}

// Each screen of a run goes to its own file, in order.
TEST(PlaceScreensTest, EachScreenGoesToItsOwnFile) {
  TempDir dir;
  const std::string a = dir.path() + "/a", b = dir.path() + "/b";
  ASSERT_TRUE(place_screens({{a, "the ANSI screen"}, {b, "the ASCII screen"}}, kCreate).ok());
  EXPECT_EQ(slurp(a), "the ANSI screen");
  EXPECT_EQ(slurp(b), "the ASCII screen");
}

// APPEND onto a file that may be written but not read (mode 0222): no
// end-of-file mark can be looked for, so the screen goes at its very end,
// after any mark and SAUCE record, as the DOS program put it, and the log
// is told why; --once cannot look for the screen there either. A file that
// may not be written is still refused.
TEST_F(PlacementTest, AppendOntoAFileThatCannotBeReadAddsAtItsEnd) {
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  const std::string marked = "old\r\n\x1a" + sauce(5);
  struct Case {
    const char* what;
    std::string old;
    mode_t mode;
    bool once;
    Status::Code code;
    std::string after;
  } cases[] = {
      {"plain", "old\r\n", 0222, false, Status::Code::kOk, "old\r\n" + std::string(kScreen)},
      {"with a mark and a SAUCE record", marked, 0222, false, Status::Code::kOk, marked + kScreen},
      {"with --once and the screen already there", "old\r\n" + std::string(kScreen), 0222, true, Status::Code::kOk,
       "old\r\n" + std::string(kScreen) + kScreen},
      {"read only", "old\r\n", 0444, false, Status::Code::kCannotOpen, "old\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove(at("f"));
    write_bytes(at("f"), c.old);
    if (running_as_root()) {
      ASSERT_EQ(::chown(at("f").c_str(), kOtherUser, kOtherGroup), 0);
    }
    ASSERT_EQ(::chmod(at("f").c_str(), c.mode), 0);
    // Root reads any file: the placement runs as another user then. Its
    // result comes back as the status: the code, and 100 more when the log
    // was told why the file was placed so.
    auto body = [&] {
      std::string why;
      PlacementOptions options = options_;
      options.once = c.once;
      options.note = [&](const std::string& text) { why = text; };
      Status s = place_screen(at("f"), kScreen, kAppend, options);
      const bool told = why == at("f") + " cannot be read (" + "open " + at("f") +
                                   ": Permission denied): the screen was added at its end "
                                   "without looking for an end-of-file mark" +
                                   (c.once ? " or for the same screen" : "");
      return static_cast<int>(s.code()) + (told ? 100 : 0);
    };
    const int result = running_as_root() ? run_as_other_user(body) : body();
    const bool placed = c.code == Status::Code::kOk;
    EXPECT_EQ(result, static_cast<int>(c.code) + (placed ? 100 : 0)) << c.what;
    ASSERT_EQ(::chmod(at("f").c_str(), 0644), 0);
    EXPECT_EQ(slurp(at("f")), c.after) << c.what;
  }
}

}  // namespace
}  // namespace yy
