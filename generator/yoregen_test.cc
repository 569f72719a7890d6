#include "generator/yoregen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "generator/bulletin_screens.h"
#include "formats/config_record.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
#include "tests/recording_console.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

using enum PlacementMode;
using enum ScreenStyle;

namespace fs = std::filesystem;

const char kBanner[] = "\nKZ Yesteryearologia v1.1\n";

class YoregenTest : public ::testing::Test {
 protected:
  YoregenTest() {
    config_ = default_config();
    set_field_text(config_.ansi_path, at("OUT.ANS"));
    set_field_text(config_.ascii_path, at("OUT.ASC"));
    write_bytes(at("YOREGEN.DBF"), full_database());
  }
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }

  int run(dosdate_t today, std::vector<std::string> args = {}) {
    if (args.empty()) {
      ConfigBytes raw = encode_config(config_);
      write_bytes(at("T.CFG"), std::string(raw.begin(), raw.end()));
      args = {"yoregen", at("T.CFG")};
    }
    console_ = RecordingConsole();
    GeneratorEnv env;
    env.console = &console_;
    env.today = [today] { return today; };
    env.program_path = at("renamed-program");
    env.placement.scratch_path = at("kzswap.tmp");
    causes_.clear();
    env.report_cause = [this](const std::string& cause) { causes_.push_back(cause); };
    return run_yoregen(args, env);
  }

  static dosdate_t date(int year, int month, int day) {
    dosdate_t d;
    d.year = year;
    d.month = month;
    d.day = day;
    return d;
  }

  TempDir dir_;
  configrecord config_;
  RecordingConsole console_;
  std::vector<std::string> causes_;  // what the run gave for the log
};

TEST_F(YoregenTest, NormalRunPrintsTheStepsAndWritesBothScreens) {
  ASSERT_EQ(run(date(2026, 12, 22)), 0);
  EXPECT_EQ(console_.events().front(), "clrscr@0");
  EXPECT_EQ(console_.text(), std::string(kBanner) + "Generating history files...\n\n" + at("OUT.ANS") + "\n" +
                                 at("OUT.ASC") + "\n");
  ScreenText t;
  t.yearsago = 126;
  t.event_year = "1900";
  t.quotation = "Event of 12-22";
  t.clrscr_code = "\x1b[2J";
  t.footer_code = "%PA";
  EXPECT_EQ(slurp(at("OUT.ANS")), simple_ansi_screen(t));
  EXPECT_EQ(slurp(at("OUT.ASC")), ascii_screen(t));
}

TEST_F(YoregenTest, TheDaysRecordIsFoundByItsIndex) {
  struct Case {
    int year, month, day;
  } cases[] = {{2025, 1, 1}, {2025, 1, 31}, {2025, 2, 1}, {2024, 2, 29}, {2025, 3, 1}, {2023, 3, 1}, {2025, 12, 31}};
  for (const Case& c : cases) {
    config_.quote_location = kCreate;
    ASSERT_EQ(run(date(c.year, c.month, c.day)), 0);
    std::string want = "Event of " + std::to_string(c.month) + "-" + std::to_string(c.day) + ".\r\n";
    EXPECT_NE(slurp(at("OUT.ASC")).find(want), std::string::npos) << c.month << "-" << c.day;
  }
}

TEST_F(YoregenTest, YearsAgoFromTheEventYear) {
  struct Case {
    const char* year;
    int today;
    const char* line;
  } cases[] = {
      {"1808", 2026, "218 years ago today, in 1808,"},
      {"-44", 2026, "2070 years ago today, in -44,"},
      {"2030", 2026, "-4 years ago today, in 2030,"},
      {"abc", 2026, "2026 years ago today, in abc,"},
  };
  for (const Case& c : cases) {
    write_bytes(at("YOREGEN.DBF"), with_record(full_database(), 0, history_entry(1, 1, c.year, "Text.")));
    ASSERT_EQ(run(date(c.today, 1, 1)), 0);
    EXPECT_NE(slurp(at("OUT.ASC")).find(std::string(c.line) + "\r\n"), std::string::npos) << c.year;
  }
}

TEST_F(YoregenTest, RecordOfAnotherDayOrShortDatabaseWritesNothing) {
  struct Case {
    const char* name;
    std::string db;
  } cases[] = {
      {"record out of order", with_record(full_database(), 59, history_entry(3, 1, "1900", "x."))},
      {"database too short", full_database().substr(0, 59 * kHistoryRecordSize + 40)},
      {"empty database", ""},
  };
  for (const Case& c : cases) {
    write_bytes(at("YOREGEN.DBF"), c.db);
    EXPECT_EQ(run(date(2024, 2, 29)), 0) << c.name;
    EXPECT_EQ(console_.text(), std::string(kBanner) + "Generating history files...\n\n") << c.name;
    EXPECT_FALSE(fs::exists(at("OUT.ANS"))) << c.name;
  }
}

TEST_F(YoregenTest, AppendTwiceGivesTheScreenTwice) {
  config_.quote_location = kAppend;
  ASSERT_EQ(run(date(2026, 7, 20)), 0);
  ASSERT_EQ(run(date(2026, 7, 20)), 0);
  std::string once = slurp(at("OUT.ASC")).substr(0, slurp(at("OUT.ASC")).size() / 2);
  EXPECT_EQ(slurp(at("OUT.ASC")), once + once);
}

TEST_F(YoregenTest, UnknownModeNamesTheFilesAndTouchesNothing) {
  config_.quote_location = static_cast<PlacementMode>(3);
  ASSERT_EQ(run(date(2026, 7, 20)), 0);
  EXPECT_NE(console_.text().find(at("OUT.ANS") + "\n" + at("OUT.ASC") + "\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(at("OUT.ANS")));
  EXPECT_FALSE(fs::exists(at("OUT.ASC")));
}

TEST_F(YoregenTest, ErrorsEndWithStatusOneAndTheirMessage) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"no argument", {"yoregen"}, "No Config File Specified!\n\nSyntax : YOREGEN [path]filename.cfg\n"},
      {"empty argument", {"yoregen", ""}, "No Config File Specified!\n\nSyntax : YOREGEN [path]filename.cfg\n"},
      {"missing configuration", {"yoregen", "/no/such.cfg"},
       "FATAL ERROR! Could not locate configuration file!\n/no/such.cfg\n\nSyntax : YORESET FILENAME.CFG\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(date(2026, 1, 1), c.args), 1) << c.name;
    EXPECT_EQ(console_.text(), kBanner + c.message) << c.name;
    EXPECT_FALSE(fs::exists(at("OUT.ANS")));
  }
  // The missing configuration sounds two 300 Hz tones of 100 ms.
  EXPECT_EQ(console_.events(), (std::vector<std::string>{"clrscr@0", "sound 300", "delay 100", "nosound",
                                                         "sound 300", "delay 100", "nosound"}));
}

TEST_F(YoregenTest, MissingDatabaseIsReportedWithItsPath) {
  fs::remove(at("YOREGEN.DBF"));
  EXPECT_EQ(run(date(2026, 1, 1)), 1);
  EXPECT_EQ(console_.text(), std::string(kBanner) + "ERROR Could not open " + at("YOREGEN.DBF") + "\n");
}

TEST_F(YoregenTest, AnsiFailureLeavesTheAsciiFileUntouched) {
  set_field_text(config_.ansi_path, at("missing/OUT.ANS"));
  EXPECT_EQ(run(date(2026, 1, 1)), 1);
  EXPECT_NE(console_.text().find("ERROR Could not create " + at("missing/OUT.ANS") + "\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(at("OUT.ASC")));
}

TEST_F(YoregenTest, ZeroLengthConfigurationFailsOnTheEmptyPath) {
  write_bytes(at("EMPTY.CFG"), "");
  EXPECT_EQ(run(date(2026, 1, 1), {"yoregen", at("EMPTY.CFG")}), 1);
  EXPECT_NE(console_.text().find("\n\nERROR Could not create \n"), std::string::npos) << console_.text();
}

// Control bytes in the paths reach the display files' names unchanged but
// are printed visibly, so that they cannot retitle or wipe the terminal.
TEST_F(YoregenTest, ControlBytesInPrintedNamesAreShownVisibly) {
  const std::string ansi = at("A\x1b]2;owned\a.ANS");
  const std::string ascii = at("B\x1b[2J.ASC");
  set_field_text(config_.ansi_path, ansi);
  set_field_text(config_.ascii_path, ascii);
  ASSERT_EQ(run(date(2026, 7, 20)), 0);
  EXPECT_EQ(console_.text(), std::string(kBanner) + "Generating history files...\n\n" + at("A^[]2;owned^G.ANS") +
                                 "\n" + at("B^[[2J.ASC") + "\n");
  EXPECT_TRUE(fs::exists(ansi));
  EXPECT_TRUE(fs::exists(ascii));

  set_field_text(config_.ansi_path, at("no\x1b[2J/OUT.ANS"));
  EXPECT_EQ(run(date(2026, 7, 20)), 1);
  EXPECT_NE(console_.text().find("ERROR Could not create " + at("no^[[2J/OUT.ANS") + "\n"), std::string::npos)
      << console_.text();
  ASSERT_EQ(causes_.size(), 1u);
  EXPECT_EQ(causes_[0].find('\x1b'), std::string::npos) << causes_[0];
  EXPECT_NE(causes_[0].find("no^[[2J/OUT.ANS"), std::string::npos) << causes_[0];
  EXPECT_EQ(run(date(2026, 7, 20), {"yoregen", "\x1b]2;x\a.CFG"}), 1);
  EXPECT_EQ(console_.text(), kBanner + std::string("FATAL ERROR! Could not locate configuration file!\n"
                                                   "^[]2;x^G.CFG\n\nSyntax : YORESET FILENAME.CFG\n"));
}

}  // namespace
}  // namespace yy
