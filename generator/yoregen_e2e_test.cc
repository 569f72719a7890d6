// The real yoregen program, run on chosen dates under faketime.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/display_layout.h"
#include "formats/config_record.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
#include "tests/run_program.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

using enum PlacementMode;
using enum ScreenStyle;

namespace fs = std::filesystem;

bool has_control_bytes(const std::string& s) {
  for (unsigned char c : s) {
    if (c < 0x20 && c != '\n') return true;
  }
  return false;
}

// The program copied under another name into a folder of its own, with its
// database beside it, and a work folder holding the configuration.
class YoregenProgramTest : public ::testing::Test {
 protected:
  YoregenProgramTest() {
    fs::create_directories(at("bbs/util"));
    fs::create_directories(at("work"));
    program_ = at("bbs/util/history-bulletin");
    fs::copy_file(YOREGEN_BINARY, program_);
    write_bytes(at("bbs/util/YOREGEN.DBF"), full_database());
    config_ = default_config();
    save_config();
  }
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }
  void save_config() {
    ConfigBytes raw = encode_config(config_);
    write_bytes(at("work/BBS.CFG"), std::string(raw.begin(), raw.end()));
  }
  ProgramResult run(const std::string& when, long max_file_size = -1) {
    ProgramOptions options;
    options.cwd = at("work");
    options.env = {"TZ=UTC"};  // the sanitizer options come from the test's own environment
    options.max_file_size = max_file_size;
    return run_program({"faketime", when, program_, "BBS.CFG"}, options);
  }

  TempDir dir_;
  std::string program_;
  configrecord config_;
};

TEST_F(YoregenProgramTest, LeapDayRunFindsItsDatabaseBesideTheProgram) {
  ProgramResult r = run("2024-02-29 00:05:00");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "\nKZ Yesteryearologia v1.1\nGenerating history files...\n\nFILENAME.ANS\nFILENAME.ASC\n");
  EXPECT_FALSE(has_control_bytes(r.out));  // redirected: no clear-screen, no bell
  std::string ascii = slurp(at("work/FILENAME.ASC"));
  EXPECT_NE(ascii.find("124 years ago today, in 1900,\r\nEvent of 2-29.\r\n"), std::string::npos) << ascii;
  EXPECT_EQ(slurp(at("work/FILENAME.ANS")).substr(0, 9), "\x1b[40m\x1b[2J");
}

TEST_F(YoregenProgramTest, NonLeapYearReadsFirstOfMarchFromRecord60) {
  ProgramResult r = run("2023-03-01 23:55:00");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(slurp(at("work/FILENAME.ASC")).find("Event of 3-1."), std::string::npos);
}

TEST_F(YoregenProgramTest, MissingConfigurationIsFatalWithoutControlBytes) {
  fs::remove(at("work/BBS.CFG"));
  ProgramResult r = run("2024-01-01 12:00:00");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\nKZ Yesteryearologia v1.1\nFATAL ERROR! Could not locate configuration file!\nBBS.CFG\n\n"
                   "Syntax : YORESET FILENAME.CFG\n");
  EXPECT_FALSE(fs::exists(at("work/FILENAME.ANS")));
}

TEST_F(YoregenProgramTest, MissingDatabaseBesideTheProgramIsReported) {
  fs::remove(at("bbs/util/YOREGEN.DBF"));
  ProgramResult r = run("2024-01-01 12:00:00");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("ERROR Could not open " + fs::canonical(at("bbs/util")).string() + "/YOREGEN.DBF\n"),
            std::string::npos)
      << r.out;
}

TEST_F(YoregenProgramTest, DeviceThatIsAlwaysFullIsReported) {
  set_field_text(config_.ansi_path, "/dev/full");
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    config_.quote_location = mode;
    save_config();
    ProgramResult r = run("2024-07-20 12:00:00");
    EXPECT_EQ(r.status, 1) << int(mode);
    EXPECT_NE(r.out.find("ERROR Could not write /dev/full\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_FALSE(fs::exists(at("work/FILENAME.ASC")));
    EXPECT_FALSE(fs::exists(at("work/kzswap.tmp")));
  }
}

// The full disk is a file-size limit, with SIGXFSZ at its default as after
// ulimit -f: the program must not be killed by it.
TEST_F(YoregenProgramTest, FullDiskInEveryModeKeepsTheOldFile) {
  std::string old(6000, 'x');
  old[5000] = kEofMark;
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    config_.quote_location = mode;
    save_config();
    write_bytes(at("work/FILENAME.ANS"), old);
    fs::remove(at("work/kzswap.tmp"));
    ProgramResult r = run("2024-07-20 12:00:00", mode == kCreate ? 50 : 6010);
    EXPECT_EQ(r.status, 1) << int(mode);
    EXPECT_NE(r.out.find("ERROR Could not write FILENAME.ANS\n"), std::string::npos) << r.out;
    EXPECT_TRUE(slurp(at("work/FILENAME.ANS")) == old) << int(mode);
    EXPECT_FALSE(fs::exists(at("work/FILENAME.ASC")));  // the ASCII file is not attempted
    for (const auto& e : fs::directory_iterator(at("work"))) {
      std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "BBS.CFG" || name == "FILENAME.ANS" || name == "kzswap.tmp") << name;
    }
  }
}

}  // namespace
}  // namespace yy
