// The editor's key loop on POSIX alone: saves that fail in a child process
// under a file size limit or as another user, and configurations that are
// hard links, FIFOs or devices.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/fixed_field.h"
#include "console/console_model.h"
#include "editor/yoreset.h"
#include "formats/config_record.h"
#include "tests/child_process.h"
#include "tests/file_bytes.h"
#include "tests/key_loop_fixture.h"
#include "tests/other_user.h"
#include "tests/scripted_keyboard.h"

namespace yy {
namespace {

using enum PlacementMode;

namespace fs = std::filesystem;

// What run_yoreset gave, told through a child's exit status.
enum FailedSave { kSaved = 10, kRightFailure = 11, kWrongMessage = 12, kScreenNotCleared = 13 };

int save_in_child(const std::string& file) {
  ScriptedKeyboard keys(joined({keys_of("5"), keys_of("3NEW.ANS\r"), {kEsc, 'y'}}));
  ConsoleModel console(&keys);
  Status s = run_yoreset(file, console);
  if (s.ok()) return kSaved;
  if (s.subject() != file || s.code() == Status::Code::kCancelled) return kWrongMessage;
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      if (console.char_at(x, y) != ' ' || console.attr_at(x, y) != 0x07) return kScreenNotCleared;
    }
  }
  if (console.text_attribute() != 0x07 || !keys.used_up()) return kScreenNotCleared;
  return kRightFailure;
}

TEST_F(KeyLoopTest, FailedSaveKeepsTheOldFileAndReportsIt) {
  configrecord old_record = default_config();
  set_field_text(old_record.footer_code, "OLD");
  const std::string old = bytes_of(old_record);
  struct Case {
    const char* what;
    std::string file;
    ChildLimits limits;
  } cases[] = {
      {"a folder that does not exist", dir_.path() + "/missing/BBS.CFG", {}},
      {"the disk fills up", cfg(), file_size_limit(100)},
      {"the disk is full", cfg(), file_size_limit(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(cfg(), old);
    EXPECT_EQ(run_in_child([&c] { return save_in_child(c.file); }, c.limits), kRightFailure);
    EXPECT_EQ(slurp(cfg()), old);
    EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"BBS.CFG"});  // no temporary left behind
  }
}

// As a user other than root, who could write it anyway: a configuration
// made read-only is not saved over, though its folder would take a new file.
TEST_F(KeyLoopTest, ReadOnlyConfigurationIsRefusedAndLeftAsItWas) {
  YY_SKIP_UNLESS_ROOT();
  const std::string old = bytes_of(default_config()).substr(0, 100);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  write_bytes(cfg(), old);
  ASSERT_EQ(::chown(cfg().c_str(), kOtherUser, kOtherGroup), 0);
  ASSERT_EQ(::chmod(cfg().c_str(), 0444), 0);
  EXPECT_EQ(run_as_other_user([this] { return save_in_child(cfg()); }), kRightFailure);
  EXPECT_EQ(slurp(cfg()), old);
  struct stat st;
  ASSERT_EQ(::stat(cfg().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"BBS.CFG"});
}

// A configuration with a second name (a hard link): both names see the save.
TEST_F(KeyLoopTest, HardLinkedConfigurationIsSeenTheSameThroughBothNames) {
  const std::string other = dir_.path() + "/NODE2.CFG";
  write_bytes(cfg(), bytes_of(default_config()));
  ASSERT_EQ(::link(cfg().c_str(), other.c_str()), 0);
  EXPECT_EQ(run_in_child([this] { return save_in_child(cfg()); }), kSaved);
  configrecord want = default_config();
  want.quote_location = kAppend;
  set_field_text(want.ansi_path, "NEW.ANS");
  EXPECT_EQ(slurp(cfg()), bytes_of(want));
  EXPECT_EQ(slurp(other), bytes_of(want));
  struct stat st;
  ASSERT_EQ(::stat(cfg().c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
  EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"BBS.CFG", "NODE2.CFG"}));
}

// A device or FIFO named as the configuration is written in place, never
// replaced by a plain file.
TEST_F(KeyLoopTest, SavingIntoADeviceOrFifoWritesItInPlace) {
  const std::string fifo = dir_.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Open for both ends, so that the editor's save finds a reader. The
  // editor reads no configuration from a FIFO: it starts from the defaults.
  const int both = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(both, 0);
  const std::string old = bytes_of(default_config());
  EXPECT_EQ(save_in_child(fifo), kSaved);
  std::string saved(old.size(), '\0');
  EXPECT_EQ(::read(both, saved.data(), saved.size()), static_cast<ssize_t>(saved.size()));
  ::close(both);
  EXPECT_EQ(
      field_text(decode_config(std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size())).ansi_path),
      "NEW.ANS");
  EXPECT_TRUE(fs::is_fifo(fifo));

  if (::geteuid() == 0) {
    // The system's null device, made in the test's own folder.
    const std::string null = dir_.path() + "/null";
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    EXPECT_EQ(save_in_child(null), kSaved);
    EXPECT_TRUE(fs::is_character_file(null));
  }
  EXPECT_EQ(names_in(dir_.path()).size(), ::geteuid() == 0 ? 2u : 1u);
}

}  // namespace
}  // namespace yy
