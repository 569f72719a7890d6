#include "base/replacement_file.h"
#include "base/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <acl/libacl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/system_call_seam_posix.h"
#include "tests/child_process.h"
#include "tests/file_bytes.h"
#include "tests/other_user.h"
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
  int rc =
      run_in_child([&] { return replace_file(at("f"), std::string(10000, 'n')).ok() ? 0 : 1; }, file_size_limit(4096));
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(slurp(at("f")), old);
  EXPECT_EQ(entries(dir_.path()), 1u);
}

// The system calls of one replacement, in order, as the seam saw them.
std::vector<std::string> calls;
int fsync_fails_with = 0;

int recording_fsync(int fd) {
  calls.push_back("fsync " + std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string());
  if (fsync_fails_with != 0) {
    errno = fsync_fails_with;
    return -1;
  }
  return ::fsync(fd);
}

int recording_renameat(int from_folder, const char* from, int to_folder, const char* to) {
  calls.push_back(std::string("rename ") + std::filesystem::path(from).filename().string() + " " +
                  std::filesystem::path(to).filename().string());
  return ::renameat(from_folder, from, to_folder, to);
}

class SeamTest : public FileReplaceTest {
 protected:
  SeamTest() : saved_(system_call_seam()) {
    system_call_seam().fsync = recording_fsync;
    system_call_seam().renameat = recording_renameat;
    calls.clear();
    fsync_fails_with = 0;
  }
  ~SeamTest() override { system_call_seam() = saved_; }
  SystemCallSeam saved_;
};

// The new contents are on the disk before the rename makes them the file's,
// so that a power loss never leaves an empty or partial file under the name.
TEST_F(SeamTest, TemporaryFileIsFlushedBeforeTheRename) {
  std::ofstream(at("f")) << "old";
  ASSERT_TRUE(replace_file(at("f"), "new").ok());
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].rfind("fsync .f.", 0), 0u) << calls[0];
  EXPECT_EQ(calls[1].rfind("rename .f.", 0), 0u) << calls[1];
  EXPECT_EQ(calls[0].substr(6), calls[1].substr(7, calls[0].size() - 6)) << "one temporary file";
  // The rename survives a power loss only once the folder is flushed too.
  EXPECT_EQ(calls[2], "fsync " + std::filesystem::path(dir_.path()).filename().string());
  EXPECT_EQ(slurp(at("f")), "new");
}

TEST_F(SeamTest, FailedFlushKeepsTheOldFileAndIsReported) {
  std::ofstream(at("f")) << "old";
  fsync_fails_with = EIO;
  Status s = replace_file(at("f"), "new");
  EXPECT_EQ(s.code(), Status::Code::kCannotWrite);
  EXPECT_EQ(s.root_cause(), std::strerror(EIO));
  EXPECT_EQ(calls.size(), 1u) << "no rename after a failed flush";
  EXPECT_EQ(slurp(at("f")), "old");
  EXPECT_EQ(entries(dir_.path()), 1u);
}

// A signal that ends the run while the temporary file exists removes it;
// the signal still ends the process. The seam sends it at the flush, when
// the temporary file is complete, so that no timing is involved.
TEST_F(SeamTest, EndingSignalsRemoveTheTemporaryFile) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    std::ofstream(at("f")) << "old";
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      static int signal_to_send;
      signal_to_send = sig;
      system_call_seam().fsync = [](int) { return ::kill(::getpid(), signal_to_send); };
      (void)replace_file(at("f"), std::string(100000, 'n'));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    EXPECT_EQ(slurp(at("f")), "old") << sig;
    EXPECT_EQ(entries(dir_.path()), 1u) << sig;
  }
}

// A signal that the process ignores (SIGHUP under nohup) or handles itself
// is left so by the removal's handlers, which only the others get: sent
// while the temporary file exists, it neither ends the process nor loses
// the new contents.
TEST_F(SeamTest, IgnoredOrHandledSignalsAreLeftAsTheyAre) {
  std::ofstream(at("f")) << "old";
  const int result = run_in_child([this] {
    static volatile sig_atomic_t handled = 0;
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGINT, [](int) { handled = 1; });
    system_call_seam().fsync = [](int) { return ::kill(::getpid(), SIGHUP) | ::kill(::getpid(), SIGINT); };
    if (!replace_file(at("f"), "new").ok()) return 1;
    struct sigaction hup {
    }, intr{}, term{};
    ::sigaction(SIGHUP, nullptr, &hup);
    ::sigaction(SIGINT, nullptr, &intr);
    ::sigaction(SIGTERM, nullptr, &term);
    if (hup.sa_handler != SIG_IGN) return 2;
    if (intr.sa_handler == SIG_DFL || intr.sa_handler == SIG_IGN || handled != 1) return 3;
    if (term.sa_handler == SIG_DFL || term.sa_handler == SIG_IGN) return 4;
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(slurp(at("f")), "new");
  EXPECT_EQ(entries(dir_.path()), 1u);
}

// A file with a second name: the configuration's save keeps both names on
// one file, rewritten where it stands after a flushed copy of its old
// contents; the display files' replacement gives this name a file of its own.
TEST_F(SeamTest, OtherNamesOfAFileSeeTheNewContentsWhenAsked) {
  for (OtherNames other_names : {OtherNames::kSplit, OtherNames::kKeep}) {
    const bool keep = other_names == OtherNames::kKeep;
    SCOPED_TRACE(keep ? "kept" : "split");
    std::filesystem::remove(at("f"));
    std::filesystem::remove(at("g"));
    std::ofstream(at("f")) << "the old, longer contents";
    ASSERT_EQ(::chmod(at("f").c_str(), 0640), 0);
    ASSERT_EQ(::link(at("f").c_str(), at("g").c_str()), 0);
    struct stat before;
    ASSERT_EQ(::stat(at("f").c_str(), &before), 0);
    calls.clear();
    ASSERT_TRUE(replace_file(at("f"), "new", other_names).ok());
    EXPECT_EQ(slurp(at("f")), "new");
    EXPECT_EQ(slurp(at("g")), keep ? "new" : "the old, longer contents");
    struct stat after;
    ASSERT_EQ(::stat(at("f").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, keep);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir_.path()), 2u);  // no copy left
    if (keep) {
      // The copy is on the disk before the file is touched, the file after.
      ASSERT_EQ(calls.size(), 2u);
      EXPECT_EQ(calls[0].rfind("fsync .f.", 0), 0u) << calls[0];
      EXPECT_EQ(calls[1], "fsync f");
    }
  }
}

int pwrites_to_fail = 0;  // writes in place that fail, from the first

ssize_t failing_pwrite(int fd, const void* buf, std::size_t n, off_t offset) {
  if (pwrites_to_fail > 0) {
    --pwrites_to_fail;
    errno = EIO;
    return -1;
  }
  return ::pwrite(fd, buf, n, offset);
}

TEST_F(SeamTest, FailedRewriteInPlacePutsTheOldContentsBackOrKeepsTheCopy) {
  struct Case {
    const char* what;
    int failures;
    bool copy_kept;
  } cases[] = {
      {"the old contents written back", 1, false},
      {"nor can they be: the copy stays and is named", 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string f = dir.path() + "/f";
    std::ofstream(f) << "old";
    ASSERT_EQ(::link(f.c_str(), (dir.path() + "/g").c_str()), 0);
    system_call_seam().pwrite = failing_pwrite;
    pwrites_to_fail = c.failures;
    Status s = replace_file(f, "new contents", OtherNames::kKeep);
    system_call_seam().pwrite = saved_.pwrite;
    EXPECT_EQ(s.code(), Status::Code::kCannotWrite);
    EXPECT_EQ(s.root_cause(), std::strerror(EIO));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    EXPECT_EQ(names.size(), c.copy_kept ? 3u : 2u);
    if (c.copy_kept) {
      for (const std::string& name : names) {
        if (name == "f" || name == "g") continue;
        EXPECT_EQ(slurp(dir.path() + "/" + name), "old");
        EXPECT_NE(s.message().find(dir.path() + "/" + name), std::string::npos) << s.message();
      }
    } else {
      EXPECT_EQ(slurp(f), "old");
    }
  }
}

// An ending signal during the rewrite in place waits until the file is
// whole; it then ends the process, and the copy is gone.
TEST_F(SeamTest, EndingSignalWaitsForTheRewriteInPlace) {
  std::ofstream(at("f")) << "old";
  ASSERT_EQ(::link(at("f").c_str(), at("g").c_str()), 0);
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    system_call_seam().pwrite = [](int fd, const void* buf, std::size_t n, off_t offset) {
      ::kill(::getpid(), SIGTERM);
      return ::pwrite(fd, buf, n, offset);
    };
    (void)replace_file(at("f"), "new", OtherNames::kKeep);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(slurp(at("g")), "new");
  EXPECT_EQ(entries(dir_.path()), 2u);
}

// The set-user-ID and set-group-ID bits are kept, though the change of
// owner that comes first clears them.
TEST_F(FileReplaceTest, SetIdBitsSurvive) {
  for (mode_t mode : {04664, 02674, 06755}) {
    std::ofstream(at("f")) << "old";
    ASSERT_EQ(::chmod(at("f").c_str(), mode), 0);
    ASSERT_TRUE(replace_file(at("f"), "new").ok());
    struct stat st;
    ASSERT_EQ(::stat(at("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
  }
}

// The ACL and the user's extended attributes go with the contents.
TEST_F(FileReplaceTest, AccessControlListAndExtendedAttributesAreKept) {
  std::ofstream(at("f")) << "old";
  if (::setxattr(at("f").c_str(), "user.origin", "bbs", 3, 0) != 0) {
    GTEST_SKIP() << "the test folder's file system keeps no user attributes: " << std::strerror(errno);
  }
  acl_t acl = acl_from_text("u::rw-,g::---,u:65534:r--,m::r--,o::---");
  ASSERT_NE(acl, nullptr);
  ASSERT_EQ(acl_set_file(at("f").c_str(), ACL_TYPE_ACCESS, acl), 0);
  acl_free(acl);

  ASSERT_TRUE(replace_file(at("f"), "new").ok());
  char value[16] = {};
  EXPECT_EQ(::getxattr(at("f").c_str(), "user.origin", value, sizeof value), 3);
  EXPECT_STREQ(value, "bbs");
  acl_t kept = acl_get_file(at("f").c_str(), ACL_TYPE_ACCESS);
  ASSERT_NE(kept, nullptr);
  char* text = acl_to_any_text(kept, nullptr, ',', TEXT_NUMERIC_IDS);
  EXPECT_STREQ(text, "user::rw-,user:65534:r--,group::---,mask::r--,other::---");
  acl_free(text);
  acl_free(kept);
  EXPECT_EQ(slurp(at("f")), "new");
}

// A folder's default ACL gives the temporary file an ACL: one that the old
// file did not have is dropped, and the mode alone says who may read.
TEST_F(FileReplaceTest, FoldersDefaultAclGivesTheReplacedFileNone) {
  acl_t inherited = acl_from_text("u::rwx,g::r-x,o::r-x,u:65534:rwx,m::rwx");
  ASSERT_NE(inherited, nullptr);
  const int set = acl_set_file(dir_.path().c_str(), ACL_TYPE_DEFAULT, inherited);
  acl_free(inherited);
  if (set != 0) GTEST_SKIP() << "the test folder's file system keeps no ACL: " << std::strerror(errno);
  std::ofstream(at("f")) << "old";
  ASSERT_EQ(::removexattr(at("f").c_str(), "system.posix_acl_access"), 0);
  ASSERT_EQ(::chmod(at("f").c_str(), 0640), 0);

  ASSERT_TRUE(replace_file(at("f"), "new").ok());
  EXPECT_EQ(::getxattr(at("f").c_str(), "system.posix_acl_access", nullptr, 0), -1);
  EXPECT_EQ(errno, ENODATA);
  struct stat st;
  ASSERT_EQ(::stat(at("f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A runner who cannot keep the owner keeps the group when a member of it;
// otherwise the file is the runner's group's, without the group's rights.
TEST_F(FileReplaceTest, GroupIsKeptOrItsRightsDropped) {
  YY_SKIP_UNLESS_ROOT();
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  constexpr gid_t kFileGroup = 4242;
  struct Case {
    bool member;
    mode_t old_mode;  // writable by the runner
    gid_t group;
    mode_t mode;
  } cases[] = {{true, 0664, kFileGroup, 0664}, {false, 0666, kOtherGroup, 0606}};
  for (const Case& c : cases) {
    std::ofstream(at("f")) << "old";
    ASSERT_EQ(::chown(at("f").c_str(), 0, kFileGroup), 0);
    ASSERT_EQ(::chmod(at("f").c_str(), c.old_mode), 0);
    const int rc = run_as_other_user([&] { return replace_file(at("f"), "new").ok() ? 0 : 1; },
                                     c.member ? std::vector<gid_t>{kFileGroup} : std::vector<gid_t>{});
    ASSERT_EQ(rc, 0) << c.member;
    struct stat st;
    ASSERT_EQ(::stat(at("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOtherUser);
    EXPECT_EQ(st.st_gid, c.group) << c.member;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.member;
  }
}

// Devices and FIFOs are written in place, never replaced by a plain file.
TEST_F(FileReplaceTest, DevicesAndFifosAreWrittenInPlace) {
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);
  // A FIFO that nothing reads fails at once instead of waiting.
  Status s = replace_file(at("fifo"), "x");
  EXPECT_EQ(s.code(), Status::Code::kCannotOpen);
  EXPECT_EQ(s.root_cause(), std::strerror(ENXIO));
  int reader = ::open(at("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(replace_file(at("fifo"), "to the reader").ok());
  char buf[64] = {};
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(::read(reader, buf, sizeof buf))), "to the reader");
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(at("fifo")));

  if (running_as_root()) {
    // The system's null device, made in the test's own folder.
    ASSERT_EQ(::mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_TRUE(replace_file(at("null"), std::string(30000, 'x')).ok());
    EXPECT_TRUE(std::filesystem::is_character_file(at("null")));
  }
  EXPECT_EQ(entries(dir_.path()), running_as_root() ? 2u : 1u);
}

TEST(DirNameTest, Cases) {
  EXPECT_EQ(dir_name("a/b/c"), "a/b");
  EXPECT_EQ(dir_name("c"), ".");
  EXPECT_EQ(dir_name("/c"), "/");
}

}  // namespace
}  // namespace yy
