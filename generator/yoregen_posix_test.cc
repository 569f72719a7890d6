// The generator's run on POSIX alone: file names in UTF-8, names that are
// links, reads that fail through the system-call seam, and the folder lock
// held with flock (the Windows side has tests of its own).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/system_call_seam_posix.h"
#include "formats/config_record.h"
#include "generator/bulletin_screens.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
#include "tests/temp_dir.h"
#include "tests/yoregen_fixture.h"

namespace yy {
namespace {

using enum PlacementMode;

namespace fs = std::filesystem;

// A path typed with an Ä holds CP437 0x8E. Where file names are UTF-8 it
// names "HISTÄ.ANS", printed so; otherwise the byte stands as it is.
TEST_F(YoregenTest, PathLettersBeyondAsciiNameTheFileByTheirUtf8FormWhereNamesAreUtf8) {
  // clang-format off
  struct Case {
    bool utf8_names;
    std::string ansi, ascii;  // the names made
  } cases[] = {
      {true, "HIST\xc3\x84.ANS", "\xc3\x96" "BER.ASC"},
      {false, "HIST\x8e.ANS", "\x99" "BER.ASC"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8_names);
    TempDir dir;
    set_field_text(config_.ansi_path, dir.path() + "/HIST\x8e.ANS");
    set_field_text(config_.ascii_path, dir.path() +
                                           "/\x99"
                                           "BER.ASC");
    utf8_file_names_ = c.utf8_names;
    ASSERT_EQ(run(date(2026, 12, 22)), 0);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{c.ansi, c.ascii}));
    // Printed as opened; a byte that is no character is shown, never sent.
    const std::string shown = c.utf8_names ? dir.path() + "/" + c.ansi + "\n" + dir.path() + "/" + c.ascii + "\n"
                                           : dir.path() + "/HISTM-^N.ANS\n" + dir.path() + "/M-^YBER.ASC\n";
    EXPECT_NE(console_.text().find(shown), std::string::npos) << console_.text();
    EXPECT_EQ(slurp(dir.path() + "/" + c.ascii), ascii_screen(december_22_text()));
  }
}

// A display path that names the configuration, the database or INSERT's
// scratch file, however spelled, is refused before anything is written.
TEST_F(YoregenTest, DisplayPathNamingAnotherFileOfTheRunIsRefused) {
  fs::create_directory(at("sub"));
  ASSERT_EQ(::symlink(at("T.CFG").c_str(), at("cfg-link").c_str()), 0);
  ASSERT_EQ(::link(at("YOREGEN.DBF").c_str(), at("db-hard-link").c_str()), 0);
  struct Case {
    const char* name;
    std::string ansi;
    std::string ascii;
    PlacementMode mode;
    std::string other;  // as the message names it
  } cases[] = {
      {"the configuration", at("T.CFG"), at("OUT.ASC"), kCreate, at("T.CFG")},
      {"the configuration, spelled otherwise", at("sub/../T.CFG"), at("OUT.ASC"), kAppend, at("T.CFG")},
      {"the configuration through a link", at("OUT.ANS"), at("cfg-link"), kInsert, at("T.CFG")},
      {"the database", at("YOREGEN.DBF"), at("OUT.ASC"), kCreate, at("YOREGEN.DBF")},
      {"the database by another name", at("OUT.ANS"), at("db-hard-link"), kAppend, at("YOREGEN.DBF")},
      {"the scratch file", at("kzswap.tmp"), at("OUT.ASC"), kInsert, at("kzswap.tmp")},
      {"the scratch file, not made yet, spelled otherwise", at("OUT.ANS"), at("sub/../kzswap.tmp"), kInsert,
       at("kzswap.tmp")},
  };
  for (const Case& c : cases) {
    write_bytes(at("kzswap.tmp"), "old contents");
    if (std::string(c.name).find("not made yet") != std::string::npos) fs::remove(at("kzswap.tmp"));
    set_field_text(config_.ansi_path, c.ansi);
    set_field_text(config_.ascii_path, c.ascii);
    config_.quote_location = c.mode;
    const std::string database = slurp(at("YOREGEN.DBF"));
    EXPECT_EQ(run(date(2026, 12, 22)), 1) << c.name;
    const std::string named = c.ansi == c.other || same_file(c.ansi, c.other) ? c.ansi : c.ascii;
    EXPECT_EQ(console_.text(), std::string(kBanner) + "Generating history files...\n\nERROR Display file " + named +
                                   " is also " + c.other + "; nothing written\n")
        << c.name;
    EXPECT_TRUE(slurp(at("YOREGEN.DBF")) == database) << c.name;
    EXPECT_EQ(slurp(at("T.CFG")).size(), kConfigRecordSize) << c.name;
    EXPECT_FALSE(fs::exists(at("OUT.ANS")) || fs::exists(at("OUT.ASC"))) << c.name;
  }
  // kzswap.tmp is an ordinary display file where INSERT does not use it.
  fs::remove(at("kzswap.tmp"));
  set_field_text(config_.ansi_path, at("kzswap.tmp"));
  config_.quote_location = kCreate;
  EXPECT_EQ(run(date(2026, 12, 22)), 0);
}

// A database or a configuration that opens but cannot be read (a folder)
// fails as one that cannot be opened, never as an empty record.
TEST_F(YoregenTest, FilesThatOpenButCannotBeReadAreFailures) {
  fs::remove(at("YOREGEN.DBF"));
  fs::create_directory(at("YOREGEN.DBF"));
  EXPECT_EQ(run(date(2026, 12, 22)), 1);
  EXPECT_EQ(console_.text(), std::string(kBanner) + "ERROR Could not open " + at("YOREGEN.DBF") + "\n");
  EXPECT_FALSE(fs::exists(at("OUT.ANS")));

  // A read that fails after the database opened: the same failure, not "no entry today".
  fs::remove(at("YOREGEN.DBF"));
  write_bytes(at("YOREGEN.DBF"), full_database());
  const SystemCallSeam saved = system_call_seam();
  system_call_seam().pread = [](int, void*, std::size_t, off_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  EXPECT_EQ(run(date(2026, 12, 22)), 1);
  system_call_seam() = saved;
  EXPECT_EQ(console_.text(),
            std::string(kBanner) + "Generating history files...\n\nERROR Could not open " + at("YOREGEN.DBF") + "\n");
  EXPECT_FALSE(fs::exists(at("OUT.ANS")));

  fs::create_directory(at("FOLDER.CFG"));
  EXPECT_EQ(run(date(2026, 12, 22), {"yoregen", at("FOLDER.CFG")}), 1);
  EXPECT_EQ(console_.text(), std::string(kBanner) + "FATAL ERROR! Could not locate configuration file!\n" +
                                 at("FOLDER.CFG") + "\n\nSyntax : YORESET FILENAME.CFG\n");
}

// A display file with a second name: the operator is told that it keeps the
// old contents.
TEST_F(YoregenTest, OtherNamesKeepingTheOldContentsAreReported) {
  write_bytes(at("OUT.ANS"), "old");
  ASSERT_EQ(::link(at("OUT.ANS").c_str(), at("SECOND.ANS").c_str()), 0);
  ASSERT_EQ(run(date(2026, 12, 22)), 0);
  EXPECT_NE(console_.text().find(at("OUT.ANS") + " has other names (hard links); they keep the old contents\n"),
            std::string::npos)
      << console_.text();
  EXPECT_EQ(slurp(at("SECOND.ANS")), "old");
}

TEST_F(YoregenTest, HeldFolderLockEndsTheRunAfterTheWait) {
  const int holder = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  lock_wait_ = std::chrono::milliseconds(20);
  EXPECT_EQ(run(date(2026, 12, 22)), 1);
  ::close(holder);
  EXPECT_NE(console_.text().find("ERROR Folder " + dir_.path() + " stayed locked by another run; nothing written\n"),
            std::string::npos)
      << console_.text();
  EXPECT_FALSE(fs::exists(at("OUT.ANS")));
}

}  // namespace
}  // namespace yy
