/*
 * Runs the whole generator, from arguments to exit status, against a temporary folder, and checks
 * what it prints, which files it writes and what it leaves alone. Most tests set fields of the
 * fixture's configuration, put a database or display files in place, call run() with a fixed day,
 * then compare the recorded console, the causes and the files with what is expected. Expected
 * screens come from calling the screen functions directly, so a run is judged on its data and
 * placement, not on a stored layout. Two tests change a file in the middle of a run through the
 * global checkpoint hook and reset it afterwards. A few plain tests at the lock wait and preview
 * helpers need no folder.
 */
#include "generator/yoregen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "base/checkpoint.h"
#include "base/file_system.h"
#include "base/shared_library.h"
#include "base/version.h"
#include "formats/config_argument.h"
#include "formats/config_record.h"
#include "generator/bulletin_preview.h"
#include "generator/bulletin_screens.h"
#include "generator/messages.h"
#include "tests/file_bytes.h"
#include "tests/help_text.h"
#include "tests/history_fixture.h"
#include "tests/recording_console.h"
#include "tests/temp_dir.h"
#include "tests/test_platform.h"
#include "tests/yoregen_fixture.h"

namespace yy {
namespace {

using enum PlacementMode;
using enum ScreenStyle;

namespace fs = std::filesystem;

// Preview tests expect this text among the causes, not on the console: a preview with bad usage
// prints nothing on its output and ends with status 2.
const char kPreviewUsage[] =
    "usage: yoregen --preview [--raw | --png FILE.PNG] [--database FILE] CONFIG.CFG [YYYY-MM-DD]";

// The plain path through a run: the screen is cleared first, then come the banner, the step line
// and the two display paths, ANSI before ASCII.
TEST_F(YoregenTest, NormalRunPrintsTheStepsAndWritesBothScreens) {
  ASSERT_EQ(run(date(2026, 12, 22)), 0);
  EXPECT_EQ(console_.events().front(), "clrscr@0");
  EXPECT_EQ(console_.text(),
            std::string(kBanner) + "Generating history files...\n\n" + at("OUT.ANS") + "\n" + at("OUT.ASC") + "\n");
  // The same ScreenText goes through both screen functions, so the two files must carry the same
  // entry and differ in form alone.
  const ScreenText t = december_22_text();
  EXPECT_EQ(slurp(at("OUT.ANS")), simple_ansi_screen(t));
  EXPECT_EQ(slurp(at("OUT.ASC")), ascii_screen(t));
}

// The database has a place for 29 February in each year, so 1 March has the same index in a common
// year as in a leap year: 31 + 29 = 60, counted from 0. An index taken from the day of a common
// year would give 59 and find the leap day's record. The two common-year cases of 1 March and the
// case of 31 December guard this.
TEST_F(YoregenTest, TheDaysRecordIsFoundByItsIndex) {
  struct Case {
    int year, month, day;
  } cases[] = {{2025, 1, 1}, {2025, 1, 31}, {2025, 2, 1}, {2024, 2, 29}, {2025, 3, 1}, {2023, 3, 1}, {2025, 12, 31}};
  for (const Case& c : cases) {
    // Each run must replace the file. With appended screens the 1 March of 2023 would pass on the
    // text that the 1 March of 2025 had left.
    config_.quote_location = kCreate;
    ASSERT_EQ(run(date(c.year, c.month, c.day)), 0);
    std::string want = "Event of " + std::to_string(c.month) + "-" + std::to_string(c.day) + ".\r\n";
    EXPECT_NE(slurp(at("OUT.ASC")).find(want), std::string::npos) << c.month << "-" << c.day;
  }
}

// The count is the current year minus the number read from the record's year text, and the text
// itself is printed unchanged. A year before our era adds up (2026 - (-44) = 2070), a future year
// gives a negative count (2026 - 2030 = -4), and text without a number counts as 0, which gives
// 2026.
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
    // Record 0 is 1 January, the day the run is given below, so replacing that one record is
    // enough.
    write_bytes(at("YOREGEN.DBF"), with_record(full_database(), 0, history_entry(1, 1, c.year, "Text.")));
    ASSERT_EQ(run(date(c.today, 1, 1)), 0);
    EXPECT_NE(slurp(at("OUT.ASC")).find(std::string(c.line) + "\r\n"), std::string::npos) << c.year;
  }
}

// All three cases ask for 29 February, index 59. Either that record carries another date (1
// March), or the file ends 40 bytes into it, or there are no records. Each counts as a day without
// an entry, not as a failure: status 0, and no display path is printed.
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

// The first half of the final file is taken as one screen and the file must be exactly two of
// them. A second run that replaced the first, or that put anything between the screens, would make
// the halves differ.
TEST_F(YoregenTest, AppendTwiceGivesTheScreenTwice) {
  config_.quote_location = kAppend;
  ASSERT_EQ(run(date(2026, 7, 20)), 0);
  ASSERT_EQ(run(date(2026, 7, 20)), 0);
  std::string once = slurp(at("OUT.ASC")).substr(0, slurp(at("OUT.ASC")).size() / 2);
  EXPECT_EQ(slurp(at("OUT.ASC")), once + once);
}

// A mode value outside the known ones is not an error. The run still prints both paths and ends
// with 0, so the printed names are no proof that a file was written.
TEST_F(YoregenTest, UnknownModeNamesTheFilesAndTouchesNothing) {
  config_.quote_location = static_cast<PlacementMode>(3);
  ASSERT_EQ(run(date(2026, 7, 20)), 0);
  EXPECT_NE(console_.text().find(at("OUT.ANS") + "\n" + at("OUT.ASC") + "\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(at("OUT.ANS")));
  EXPECT_FALSE(fs::exists(at("OUT.ASC")));
}

// Wrong arguments are found after the banner is printed, so each message follows it. An empty
// argument is treated as no argument, while a path that cannot be opened is repeated in the
// message.
TEST_F(YoregenTest, ErrorsEndWithStatusOneAndTheirMessage) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"no argument", {"yoregen"}, "No Config File Specified!\n\nSyntax : YOREGEN [path]filename.cfg\n"},
      {"empty argument", {"yoregen", ""}, "No Config File Specified!\n\nSyntax : YOREGEN [path]filename.cfg\n"},
      {"missing configuration",
       {"yoregen", "/no/such.cfg"},
       "FATAL ERROR! Could not locate configuration file!\n/no/such.cfg\n\nSyntax : YORESET FILENAME.CFG\n"},
  };
  for (const Case& c : cases) {
    // The exact comparisons below depend on each run starting with an empty recording; the check
    // of the tones after the loop then sees the last case alone, the missing configuration.
    EXPECT_EQ(run(date(2026, 1, 1), c.args), 1) << c.name;
    EXPECT_EQ(console_.text(), kBanner + c.message) << c.name;
    EXPECT_FALSE(fs::exists(at("OUT.ANS")));
  }
  // The missing configuration sounds two 300 Hz tones of 100 ms.
  EXPECT_EQ(console_.events(), (std::vector<std::string>{"clrscr@0", "sound 300", "delay 100", "nosound", "sound 300",
                                                         "delay 100", "nosound"}));
}

// The database is opened before the step line is printed: the error follows the banner directly,
// without "Generating history files...".
TEST_F(YoregenTest, MissingDatabaseIsReportedWithItsPath) {
  fs::remove(at("YOREGEN.DBF"));
  EXPECT_EQ(run(date(2026, 1, 1)), 1);
  EXPECT_EQ(console_.text(), std::string(kBanner) + "ERROR Could not open " + at("YOREGEN.DBF") + "\n");
}

// The ANSI screen is placed first and its failure ends the run, so the ASCII file is not even
// created. The path fails because its folder does not exist.
TEST_F(YoregenTest, AnsiFailureLeavesTheAsciiFileUntouched) {
  set_field_text(config_.ansi_path, at("missing/OUT.ANS"));
  EXPECT_EQ(run(date(2026, 1, 1)), 1);
  EXPECT_NE(console_.text().find("ERROR Could not create " + at("missing/OUT.ANS") + "\n"), std::string::npos)
      << console_.text();
  EXPECT_FALSE(fs::exists(at("OUT.ASC")));
}

// The mark of a rewrite in place that a stopped run left: the run names the
// damaged file, the copy and the mark, places nothing, and ends with 1.
TEST_F(YoregenTest, MarkOfAStoppedMoveInPlaceStopsTheRunWithTheWayBack) {
  // The three files stand as a stopped run would leave them: the display file half written, its
  // old contents in the scratch file, and the mark beside that.
  write_bytes(at("OUT.ANS"), "half moved");
  write_bytes(at("kzswap.tmp"), "old contents");
  struct stat st;
  // The mark names the display file by path and by device and inode number, so the test has to
  // read both numbers from the file it has just made.
  ASSERT_EQ(::stat(at("OUT.ANS").c_str(), &st), 0);
  write_bytes(at("kzswap.tmp.unfinished"),
              at("OUT.ANS") + "\n" + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + "\n");
  // INSERT is the mode that uses kzswap.tmp. Going on would overwrite the one good copy of the old
  // contents, so both files must come out of the run unchanged.
  config_.quote_location = PlacementMode::kInsert;
  EXPECT_EQ(run(date(2026, 1, 1)), 1);
  EXPECT_NE(console_.text().find("ERROR " + at("OUT.ANS") +
                                 " was left half rewritten by a run that was stopped; nothing written\n"
                                 "Its old contents are in " +
                                 at("kzswap.tmp") + ": copy them back over it, then remove " +
                                 at("kzswap.tmp.unfinished") + "\n"),
            std::string::npos)
      << console_.text();
  EXPECT_EQ(slurp(at("OUT.ANS")), "half moved");
  EXPECT_EQ(slurp(at("kzswap.tmp")), "old contents");
  EXPECT_FALSE(fs::exists(at("OUT.ASC")));
}

// A display path that becomes another name of the configuration or the
// database after the run's look at it, as another user would make it, gets
// no screen: the placement judges the file it opens.
std::string run_file_to_link;
std::string display_to_swap;
// Acts once, at the first "found" checkpoint, and then clears run_file_to_link. That stops a
// second swap later in the run and lets the test see that the swap took place. The old name has to
// be removed first, since a hard link cannot be made over an existing name.
void link_run_file_over_display(const char* point) {
  if (std::string(point) != "found" || run_file_to_link.empty()) return;
  fs::remove(display_to_swap);
  fs::create_hard_link(run_file_to_link, display_to_swap);
  run_file_to_link.clear();
}

// Tries both run files in each of the three modes, since every mode opens the display file in its
// own way and each must notice that it has the configuration or the database in hand.
TEST_F(YoregenTest, RunFileLinkedInAfterTheLookGetsNoScreen) {
  for (const char* run_file : {"T.CFG", "YOREGEN.DBF"}) {
    for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
      // The round before left OUT.ANS as a second name of a run file. It has to go before that
      // file is written afresh, so that each round starts with separate files.
      fs::remove(at("OUT.ANS"));
      write_bytes(at("YOREGEN.DBF"), full_database());
      config_.quote_location = mode;
      ConfigBytes raw = encode_config(config_);
      // A copy of the exact bytes is kept because the configuration on disk is compared with it
      // after the run, to show that no screen reached it.
      const std::string config_bytes(raw.begin(), raw.end());
      write_bytes(at("T.CFG"), config_bytes);
      run_file_to_link = at(run_file);
      display_to_swap = at("OUT.ANS");
      checkpoint_hook() = link_run_file_over_display;
      EXPECT_EQ(run(date(2026, 12, 22), {"yoregen", at("T.CFG")}), 1) << run_file << " mode " << int(mode);
      // The hook is global, so it is reset at once; left in place it would be called in later runs
      // too.
      checkpoint_hook() = nullptr;
      // Without this check a run that never reached the checkpoint could pass the comparisons of
      // the file contents without having been tested.
      EXPECT_TRUE(run_file_to_link.empty()) << "the swap was never made";
      EXPECT_EQ(slurp(at("T.CFG")), config_bytes) << run_file << " mode " << int(mode);
      // Compared with == inside EXPECT_TRUE, so that a failure does not print the whole binary
      // database.
      EXPECT_TRUE(slurp(at("YOREGEN.DBF")) == full_database()) << run_file << " mode " << int(mode);
      EXPECT_NE(console_.text().find("ERROR Could not create " + at("OUT.ANS")), std::string::npos) << console_.text();
    }
  }
}

// An empty configuration file is accepted as a record of empty fields, not reported as missing.
// The run therefore gets past the step line and fails when it tries to create a display file with
// an empty name, which is why nothing stands after "create".
TEST_F(YoregenTest, ZeroLengthConfigurationFailsOnTheEmptyPath) {
  write_bytes(at("EMPTY.CFG"), "");
  EXPECT_EQ(run(date(2026, 1, 1), {"yoregen", at("EMPTY.CFG")}), 1);
  EXPECT_NE(console_.text().find("\n\nERROR Could not create \n"), std::string::npos) << console_.text();
}

// Both display paths may name one file: the screens combine there.
TEST_F(YoregenTest, BothDisplayPathsMayNameOneFile) {
  set_field_text(config_.ascii_path, at("OUT.ANS"));
  // In append mode the second screen goes after the first, which shows the order of placement:
  // ANSI, then ASCII.
  config_.quote_location = kAppend;
  ASSERT_EQ(run(date(2026, 12, 22)), 0);
  const ScreenText t = december_22_text();
  EXPECT_EQ(slurp(at("OUT.ANS")), simple_ansi_screen(t) + ascii_screen(t));
}

// The whole text must be a number of seconds, and fractions count: "0.25" gives 250 ms. Zero is a
// valid wait and differs from no value, which leaves the caller's default in place. Unset, empty,
// negative, trailing letters, "nan" and the huge "1e9" all give no value.
TEST(LockWaitTest, SecondsFromTheEnvironment) {
  // clang-format off
  struct Case {
    const char* value;
    std::optional<std::chrono::milliseconds> wait;
  } cases[] = {
      {nullptr, std::nullopt},  {"", std::nullopt},    {"2", std::chrono::milliseconds(2000)},
      {"0.25", std::chrono::milliseconds(250)}, {"0", std::chrono::milliseconds(0)},
      {"-1", std::nullopt},     {"5s", std::nullopt},  {"nan", std::nullopt},
      {"1e9", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(lock_wait_from(c.value), c.wait) << (c.value ? c.value : "unset");
}

// Control bytes in the paths reach the display files' names unchanged but
// are printed visibly, so that they cannot retitle or wipe the terminal.
TEST_F(YoregenTest, ControlBytesInPrintedNamesAreShownVisibly) {
  // GTEST_SKIP leaves the test here, before a name is used that the file system would refuse.
  if (!kFileNamesHoldControlBytes) GTEST_SKIP() << "Windows file names cannot hold control bytes";
  const std::string ansi = at("A\x1b]2;owned\a.ANS");
  const std::string ascii = at("B\x1b[2J.ASC");
  set_field_text(config_.ansi_path, ansi);
  set_field_text(config_.ascii_path, ascii);
  ASSERT_EQ(run(date(2026, 7, 20)), 0);
  // A control byte is shown as a caret and the character 0x40 above it: ESC (0x1b) becomes ^[ and
  // BEL (0x07) becomes ^G. The files themselves, checked next, keep the raw bytes in their names.
  EXPECT_EQ(console_.text(), std::string(kBanner) + "Generating history files...\n\n" + at("A^[]2;owned^G.ANS") + "\n" +
                                 at("B^[[2J.ASC") + "\n");
  EXPECT_TRUE(fs::exists(ansi));
  EXPECT_TRUE(fs::exists(ascii));

  // The folder in this path does not exist, so the name now turns up in an error message and in
  // the cause, which goes out separately from the console. Both must show it in the visible form.
  set_field_text(config_.ansi_path, at("no\x1b[2J/OUT.ANS"));
  EXPECT_EQ(run(date(2026, 7, 20)), 1);
  EXPECT_NE(console_.text().find("ERROR Could not create " + at("no^[[2J/OUT.ANS") + "\n"), std::string::npos)
      << console_.text();
  ASSERT_EQ(causes_.size(), 1u);
  EXPECT_EQ(causes_[0].find('\x1b'), std::string::npos) << causes_[0];
  EXPECT_NE(causes_[0].find("no^[[2J/OUT.ANS"), std::string::npos) << causes_[0];
  // The third way a name is printed: a configuration path straight from the command line, in the
  // message that it was not found.
  EXPECT_EQ(run(date(2026, 7, 20), {"yoregen", "\x1b]2;x\a.CFG"}), 1);
  EXPECT_EQ(console_.text(), kBanner + std::string("FATAL ERROR! Could not locate configuration file!\n"
                                                   "^[]2;x^G.CFG\n\nSyntax : YORESET FILENAME.CFG\n"));
}

// Every file of the test folder with its contents.
std::map<std::string, std::string> folder_contents(const std::string& dir) {
  std::map<std::string, std::string> files;
  // The map is ordered by name, so two snapshots of an unchanged folder are equal whatever order
  // the directory is read in.
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = slurp(e.path().string());
  return files;
}

// The preview of a day: the screens that the generator's screen code makes
// for that day's record, under their headings; nothing written, nothing
// else in the folder touched, not even the scratch file of INSERT.
TEST_F(YoregenTest, PreviewShowsTheScreensOfTheDayAndWritesNothing) {
  // INSERT is chosen because a real run in this mode would use the scratch file as well, so the
  // preview has the most to leave alone.
  config_.quote_location = kInsert;
  config_.fancy_output = kComplex;
  // A record of zeros at 4 July makes that day one without an entry, for the case that expects "no
  // entry for 07-04".
  write_bytes(at("YOREGEN.DBF"), with_record(full_database(), day_index(7, 4), recordstruct{}));
  write_bytes(at("OUT.ANS"), "yesterday's screen\r\n");
  write_bytes(at("kzswap.tmp"), "the day before's screen\r\n");
  ConfigBytes raw = encode_config(config_);
  write_bytes(at("T.CFG"), std::string(raw.begin(), raw.end()));
  const auto before = folder_contents(dir_.path());

  // Builds the complete expected output of a preview: for each screen a heading, a line with the
  // clear and footer codes spelled out, and the screen. With as_placed the screen's bytes come
  // unconverted, so utf8 makes no difference then.
  auto screens = [&](int year, int month, int day, bool utf8, bool as_placed = false) {
    ScreenText t;
    // The database's events are expected in 1900, so the count follows from the day shown: 2024 -
    // 1900 = 124.
    t.yearsago = static_cast<std::int16_t>(year - 1900);
    t.event_year = "1900";
    t.quotation = "Event of " + std::to_string(month) + "-" + std::to_string(day);
    t.clrscr_code = "\x1b[2J";
    t.footer_code = "%PA";
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    char which[32];
    std::snprintf(which, sizeof which, ", entry 1 of 1 for %02d-%02d", month, day);
    // The codes are shown as text, with ESC as a word. Sent as they are, the clear code would wipe
    // what the preview has already printed.
    const std::string codes = "---- clear code \"ESC[2J\", footer code \"%PA\" ----\n";
    // In the raw form a reset (ESC[0m) follows the ANSI screen, so that its colours do not run on
    // into the next heading. The ASCII screen sets no colours and gets none.
    return "---- ANSI screen for " + at("OUT.ANS") + " on " + date + which + " ----\n" + codes +
           (as_placed ? complex_ansi_screen(t) + "\x1b[0m" : screen_as_drawn(complex_ansi_screen(t), utf8)) +
           "---- ASCII screen for " + at("OUT.ASC") + " on " + date + which + " ----\n" + codes +
           (as_placed ? ascii_screen(t) : screen_as_drawn(ascii_screen(t), utf8));
  };
  // clang-format off
  struct Case {
    const char* what;
    std::vector<std::string> args;  // after the configuration
    bool utf8;
    int status;
    std::string out;
    std::string err;
    // Last and with a default, so that just the raw cases have to give it.
    bool raw = false;
  } cases[] = {
      {"a leap day", {"2024-02-29"}, true, 0, screens(2024, 2, 29, true), ""},
      {"the bytes as placed", {"2024-02-29"}, true, 0, screens(2024, 2, 29, true, true), "", true},
      {"the bytes as placed, in either character set", {"2024-02-29"}, false, 0, screens(2024, 2, 29, false, true), "",
       true},
      {"31 December, no UTF-8", {"2025-12-31"}, false, 0, screens(2025, 12, 31, false), ""},
      {"today by default", {}, true, 0, screens(2026, 12, 22, true), ""},
      {"a day without an entry", {"2026-07-04"}, true, 0, "no entry for 07-04\n", ""},
      {"29 February of a common year", {"2023-02-29"}, true, 2, "",
       "bad date \"2023-02-29\": give a day of the calendar as YYYY-MM-DD"},
      {"no such month", {"2024-13-01"}, true, 2, "", "bad date \"2024-13-01\": give a day of the calendar as YYYY-MM-DD"},
      {"short form", {"2024-2-29"}, true, 2, "", "bad date \"2024-2-29\": give a day of the calendar as YYYY-MM-DD"},
      {"a word", {"to\x1b[2Jday"}, true, 2, "", "bad date \"to^[[2Jday\": give a day of the calendar as YYYY-MM-DD"},
      {"too many arguments", {"2024-02-29", "x"}, true, 2, "", kPreviewUsage},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The arguments are put together in the order the usage line gives: options, configuration,
    // then the day, if there is one.
    std::vector<std::string> args = {"yoregen", "--preview"};
    if (c.raw) args.push_back("--raw");
    args.push_back(at("T.CFG"));
    args.insert(args.end(), c.args.begin(), c.args.end());
    utf8_output_ = c.utf8;
    // The clock's day is the same for all cases and matters just where no day is given; there the
    // preview must show 22 December 2026.
    EXPECT_EQ(run(date(2026, 12, 22), args), c.status) << c.what;
    EXPECT_TRUE(console_.text() == c.out) << c.what << "\n" << console_.text();
    EXPECT_EQ(console_.events(), std::vector<std::string>{}) << c.what;  // no clear, no tones
    // A refused argument gives exactly one cause and a good one gives none, so an empty err stands
    // for an empty list.
    EXPECT_EQ(causes_, c.err.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.err}) << c.what;
    EXPECT_TRUE(folder_contents(dir_.path()) == before) << c.what;
  }
}

TEST_F(YoregenTest, PreviewOfAConfigurationOrDatabaseThatCannotBeReadIsAnError) {
  // The messages are those of a normal run but without the banner. A file that cannot be read ends
  // with 1, while a command line that lacks the configuration ends with 2.
  EXPECT_EQ(run(date(2026, 1, 1), {"yoregen", "--preview", at("none.CFG"), "2024-02-29"}), 1);
  EXPECT_EQ(console_.text(), "FATAL ERROR! Could not locate configuration file!\n" + at("none.CFG") +
                                 "\n\nSyntax : YORESET FILENAME.CFG\n");
  EXPECT_EQ(run(date(2026, 1, 1), {"yoregen", "--preview"}), 2);
  EXPECT_EQ(causes_, std::vector<std::string>{kPreviewUsage});
  ConfigBytes raw = encode_config(config_);
  write_bytes(at("T.CFG"), std::string(raw.begin(), raw.end()));
  fs::remove(at("YOREGEN.DBF"));
  EXPECT_EQ(run(date(2026, 1, 1), {"yoregen", "--preview", at("T.CFG")}), 1);
  EXPECT_EQ(console_.text(), "ERROR Could not open " + at("YOREGEN.DBF") + "\n");
  EXPECT_FALSE(fs::exists(at("OUT.ANS")));
}

// The preview names the entry it shows among the day's; the rotation itself
// is tested on the real program.
TEST_F(YoregenTest, PreviewNamesTheEntryOfTheDay) {
  // 25 December gets five entries and 29 February three; the other days keep one. The expected
  // numbers fit the year modulo the number of entries, plus one: 2026 mod 5 = 1 gives entry 2,
  // 2029 mod 5 = 4 gives entry 5, and 2024 mod 3 = 2 gives entry 3.
  write_bytes(at("YOREGEN.DBF"), database_with_entries({{day_index(12, 25), 5}, {day_index(2, 29), 3}}));
  ConfigBytes raw = encode_config(config_);
  write_bytes(at("T.CFG"), std::string(raw.begin(), raw.end()));
  struct Case {
    const char* date;
    std::string heading, text;
  } cases[] = {
      {"2025-12-25", "on 2025-12-25, entry 1 of 5 for 12-25 ----\n", "Event of 12-25.\x1b[0m\n"},
      {"2026-12-25", "on 2026-12-25, entry 2 of 5 for 12-25 ----\n", "Entry 2 of 12-25.\x1b[0m\n"},
      {"2029-12-25", "on 2029-12-25, entry 5 of 5 for 12-25 ----\n", "Entry 5 of 12-25.\x1b[0m\n"},
      {"2024-02-29", "on 2024-02-29, entry 3 of 3 for 02-29 ----\n", "Entry 3 of 2-29.\x1b[0m\n"},
      {"2024-12-24", "on 2024-12-24, entry 1 of 1 for 12-24 ----\n", "Event of 12-24.\x1b[0m\n"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(date(2026, 1, 1), {"yoregen", "--preview", at("T.CFG"), c.date}), 0) << c.date;
    const std::string out = console_.text();
    // The position of the ASCII heading is kept so that the entry's text is searched for after it.
    // Otherwise the ANSI screen, which comes first and holds the same entry, could satisfy the
    // search.
    const std::size_t ascii = out.find("---- ASCII screen for " + at("OUT.ASC") + " " + c.heading);
    EXPECT_NE(out.find("---- ANSI screen for " + at("OUT.ANS") + " " + c.heading), std::string::npos) << out;
    ASSERT_NE(ascii, std::string::npos) << out;
    EXPECT_NE(out.find(c.text, ascii), std::string::npos) << c.date;
  }
}

// --database FILE reads FILE instead of the database beside the program, in
// a run and in a preview, and is one of the run's files.
TEST_F(YoregenTest, ADatabaseNamedOnTheCommandLineIsTheOneRead) {
  fs::create_directories(at("var/lib"));
  write_bytes(at("var/lib/MINE.DBF"),
              with_record(full_database(), day_index(12, 22), history_entry(12, 22, "1994", "Our board went online.")));
  ConfigBytes raw = encode_config(config_);
  write_bytes(at("T.CFG"), std::string(raw.begin(), raw.end()));
  ASSERT_EQ(run(date(2026, 12, 22), {"yoregen", "--database", at("var/lib/MINE.DBF"), at("T.CFG")}), 0);
  EXPECT_NE(slurp(at("OUT.ASC")).find("32 years ago today, in 1994,\r\nOur board went online.\r\n"), std::string::npos);
  // The two options may come in either order.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"yoregen", "--preview", "--database", at("var/lib/MINE.DBF"), at("T.CFG")},
        std::vector<std::string>{"yoregen", "--database", at("var/lib/MINE.DBF"), "--preview", at("T.CFG")}}) {
    ASSERT_EQ(run(date(2026, 12, 22), args), 0) << args[1];
    EXPECT_NE(console_.text().find("Our board went online."), std::string::npos) << args[1];
  }
  // A database that cannot be opened is the usual error, named as given.
  EXPECT_EQ(run(date(2026, 12, 22), {"yoregen", "--database", at("var/lib/NONE.DBF"), at("T.CFG")}), 1);
  EXPECT_EQ(console_.text(), std::string(kBanner) + "ERROR Could not open " + at("var/lib/NONE.DBF") + "\n");
  // A folder given as the database gets the same message as a missing file, and the preview prints
  // it without the banner.
  EXPECT_EQ(run(date(2026, 12, 22), {"yoregen", "--preview", "--database", at("var/lib"), at("T.CFG")}), 1);
  EXPECT_EQ(console_.text(), "ERROR Could not open " + at("var/lib") + "\n");
  // "--database" with nothing after it names no configuration.
  EXPECT_EQ(run(date(2026, 12, 22), {"yoregen", "--database"}), 1);
  EXPECT_EQ(console_.text(), std::string(kBanner) + kNoConfigFileMessage);
  // A display path naming the database given is refused like the one beside the program.
  set_field_text(config_.ascii_path, at("var/lib/MINE.DBF"));
  // The run reads T.CFG, not config_, so a changed field takes effect once it is encoded and
  // written again.
  raw = encode_config(config_);
  write_bytes(at("T.CFG"), std::string(raw.begin(), raw.end()));
  EXPECT_EQ(run(date(2026, 12, 22), {"yoregen", "--database", at("var/lib/MINE.DBF"), at("T.CFG")}), 1);
  EXPECT_NE(console_.text().find("is also " + at("var/lib/MINE.DBF")), std::string::npos) << console_.text();
}

// A clock that gives no day (a 32-bit clock past 2038, a time out of the
// calendar) ends a run and a preview of today with status 1 and places or
// shows no screen; a preview of a given day does not read the clock.
TEST_F(YoregenTest, ClockWithoutADayIsAnErrorAndNoScreen) {
  // In append mode a screen placed by mistake would lengthen OUT.ANS, and the comparison of the
  // folder would show it.
  config_.quote_location = kAppend;
  write_bytes(at("OUT.ANS"), "yesterday's screen\r\n");
  ConfigBytes raw = encode_config(config_);
  write_bytes(at("T.CFG"), std::string(raw.begin(), raw.end()));
  const auto before = folder_contents(dir_.path());
  // From here on the clock fails, whatever day is passed to run(). The console gets the operator's
  // message, and the Status text arrives separately as the cause.
  clock_failure_ = Status::error(Status::Code::kCannotRead, "read the system clock: Value too large");
  const std::string no_today = "ERROR Could not read today's date from the system clock; nothing written\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {"a run", {"yoregen", at("T.CFG")}, 1, std::string(kBanner) + no_today},
      {"a preview of today", {"yoregen", "--preview", at("T.CFG")}, 1, no_today},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(date(2026, 12, 22), c.args), c.status) << c.what;
    EXPECT_EQ(console_.text(), c.out) << c.what;
    EXPECT_EQ(causes_, std::vector<std::string>{"read the system clock: Value too large"}) << c.what;
    EXPECT_TRUE(folder_contents(dir_.path()) == before) << c.what;
  }
  // The clock still fails here; the preview succeeds because its day comes from the command line.
  EXPECT_EQ(run(date(2026, 12, 22), {"yoregen", "--preview", at("T.CFG"), "2026-12-22"}), 0);
  EXPECT_NE(console_.text().find("---- ANSI screen for"), std::string::npos) << console_.text();
}

// A mode that places no screen makes a run write nothing: so does its preview.
TEST_F(YoregenTest, PreviewOfAModeThatPlacesNothingSaysSo) {
  // The day has an entry, so the unknown mode alone is the reason that no screen is shown. The
  // value must survive encoding and reading, since the message repeats it.
  config_.quote_location = static_cast<PlacementMode>(7);
  ConfigBytes raw = encode_config(config_);
  write_bytes(at("T.CFG"), std::string(raw.begin(), raw.end()));
  EXPECT_EQ(run(date(2026, 1, 1), {"yoregen", "--preview", at("T.CFG"), "2024-02-29"}), 0);
  EXPECT_EQ(console_.text(), "no screen: placement mode 7 writes no display file\n");
}

// Bytes from 0x80 up are turned into the UTF-8 form of their CP437 characters, for example 0xc4
// into a horizontal line and 0x82 into an accented e. Lower bytes pass through, so escape
// sequences still work. The last case gives its length because it holds a zero byte, at which a
// plain literal would end.
TEST(BulletinPreviewTest, Cp437BytesBecomeCharactersAndCodesStay) {
  struct Case {
    std::string screen;
    std::string utf8;
  } cases[] = {
      {"\x1b[0;34m\xc4\xda\xbf\r\n", "\x1b[0;34m─┌┐\r\n"},
      {"\xdc\xdf\xfa\xb3 Caf\x82", "▄▀·│ Café"},
      {std::string("\x1a\x00\x1b", 3), std::string("\x1a\x00\x1b", 3)},  // bytes below 0x80 as they are
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screen_for_terminal(c.screen, true), c.utf8);
    // Without UTF-8 output the function must hand back the same bytes, since the terminal is then
    // taken to read CP437 itself.
    EXPECT_EQ(screen_for_terminal(c.screen, false), c.screen);
  }
}

// The form is strict, four, two and two digits with hyphens, and the day must exist: 2000 has a 29
// February because 400 divides it, 1900 has none. Signs, missing zeros and extra digits are
// refused, as is year 0. Weekdays count from Sunday as 0, so Thursday 2024-02-29 gives 4.
TEST(BulletinPreviewTest, DatesOfTheCalendarOnly) {
  struct Case {
    const char* text;
    int year, month, day, weekday;  // year 0: refused
  } cases[] = {
      {"2024-02-29", 2024, 2, 29, 4}, {"2000-02-29", 2000, 2, 29, 2}, {"2025-12-31", 2025, 12, 31, 3},
      {"0001-01-01", 1, 1, 1, 1},     {"1900-02-29", 0, 0, 0, 0},     {"2023-02-29", 0, 0, 0, 0},
      {"2024-04-31", 0, 0, 0, 0},     {"2024-00-10", 0, 0, 0, 0},     {"2024-01-00", 0, 0, 0, 0},
      {"0000-01-01", 0, 0, 0, 0},     {"2024-1-01", 0, 0, 0, 0},      {"2024-01-011", 0, 0, 0, 0},
      {"2024/01/01", 0, 0, 0, 0},     {"+024-01-01", 0, 0, 0, 0},     {"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<dosdate_t> d = parse_preview_date(c.text);
    // Year 0 marks the refused cases, which works because no accepted date has it. The assertion
    // also keeps the lines below from reading an empty value.
    ASSERT_EQ(d.has_value(), c.year != 0) << c.text;
    if (!d) continue;
    EXPECT_EQ(d->year, c.year) << c.text;
    EXPECT_EQ(d->month, c.month) << c.text;
    EXPECT_EQ(d->day, c.day) << c.text;
    EXPECT_EQ(d->dayofweek, c.weekday) << c.text;
    // Writing the date back must give the text that was read, with its zeros: year 1 comes out as
    // "0001".
    EXPECT_EQ(preview_date_text(*d), c.text);
  }
}

// --help and --version only as the one argument: with anything after them,
// or as any other word, the first argument names a configuration file.
TEST_F(YoregenTest, HelpAndVersionAloneElseTheArgumentIsAConfigurationFile) {
  EXPECT_EQ(run(date(2026, 1, 1), {"yoregen", "--help"}), 0);
  EXPECT_TRUE(is_help_text(console_.text(), {"Usage: yoregen", "CONFIG.CFG", "--preview", "YYYY-MM-DD",
                                             "--database FILE", "--help", "--version", "YOREGEN.DBF", "kzswap.tmp",
                                             "Exit status", kOnWindows ? "YOREGEN.TXT" : "man yoregen"}));
  // The other system's help fits as well, though only its own build prints it.
  EXPECT_TRUE(is_help_text(yoregen_text::help_text(false), {"--png FILE.PNG", "man yoregen"}));
  // The argument selects the system: true gives the Windows text, which points to YOREGEN.TXT, and
  // false the one that points to the manual page. Both are checked here on whichever system the
  // test runs.
  EXPECT_TRUE(is_help_text(yoregen_text::help_text(true), {"--png", "YOREGEN.TXT"}));
  EXPECT_EQ(console_.events(), std::vector<std::string>{});
  EXPECT_EQ(run(date(2026, 1, 1), {"yoregen", "--version"}), 0);
  EXPECT_EQ(console_.text(), "yoregen (Yesteryear) " + std::string(kVersion) + "\n");
  // With a second argument "--help" is looked up as a file name, and the message for a missing
  // configuration repeats it.
  EXPECT_EQ(run(date(2026, 1, 1), {"yoregen", "--help", "x"}), 1);
  EXPECT_EQ(console_.text(), kBanner + std::string("FATAL ERROR! Could not locate configuration file!\n--help\n\n"
                                                   "Syntax : YORESET FILENAME.CFG\n"));
}

// Made another name of `linked_file` at the first "found" checkpoint, as
// another user would between a run's look at `swapped_path` and its use.
std::string linked_file;
std::string swapped_path;
// Works once per run, as linked_file is cleared after the link is made; an empty linked_file
// afterwards is the test's proof that the checkpoint was reached.
void link_file_over_path(const char* point) {
  if (std::string(point) != "found" || linked_file.empty()) return;
  fs::remove(swapped_path);
  fs::create_hard_link(linked_file, swapped_path);
  linked_file.clear();
}

// --png: the ANSI screen drawn into the picture by libansilove; where the
// library cannot be loaded (here a name that no library has), the package
// to install is named, status 1, and nothing is written. The picture may be
// none of the run's files.
TEST_F(YoregenTest, PictureOfThePreviewNeedsItsLibrary) {
  ConfigBytes raw = encode_config(config_);
  write_bytes(at("T.CFG"), std::string(raw.begin(), raw.end()));
  // Passes the library's name through the fixture, so the same command can be run with a library
  // that loads and with one that cannot.
  auto run_png = [&](const std::string& library, const std::string& png) {
    picture_library_ = library;
    return run(date(2026, 1, 1), {"yoregen", "--preview", "--png", png, at("T.CFG"), "2024-02-29"});
  };
  EXPECT_EQ(run_png("libansilove.so.0-none", at("day.png")), 1);
  EXPECT_EQ(console_.text(), kProgramsDrawPictures
                                 ? "ERROR --png needs libansilove.so.0-none: install the package libansilove1\n"
                                 : "ERROR --png is not available in the Windows programs\n");
  EXPECT_EQ(causes_.size(), 1u);
  EXPECT_FALSE(fs::exists(at("day.png")));
  // The path is judged before pictures as such: this message is expected in the Windows programs
  // too, which would otherwise say that --png is not available.
  EXPECT_EQ(run_png("libansilove.so.1", at("T.CFG")), 1);
  EXPECT_EQ(console_.text(), "ERROR Display file " + at("T.CFG") + " is also " + at("T.CFG") + "; nothing written\n");
  if (!kProgramsDrawPictures) return;  // the Windows programs draw none
  // The test set-up installs the library for this machine; a cross-built
  // tree's target may go without it, as its picture tests do.
  SharedLibrary library;
  // Loads the library once by itself, so that a machine without it skips the rest instead of
  // failing.
  if (!SharedLibrary::open(kPictureLibrary, &library).ok()) {
    GTEST_SKIP() << kPictureLibrary << " is not installed for this architecture (libansilove1)";
  }
  ASSERT_EQ(run_png("libansilove.so.1", at("day.png")), 0) << console_.text();
  EXPECT_EQ(console_.text(), "Picture of the ANSI screen written to " + at("day.png") + "\n");
  // The first eight bytes are the PNG signature, enough to show that a picture was written and not
  // a message or raw screen text.
  EXPECT_EQ(slurp(at("day.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");

  // The configuration or the database linked over the picture's path after
  // the run's look at it is refused on the file the picture would replace.
  for (const std::string& file : {at("T.CFG"), at("YOREGEN.DBF")}) {
    const std::string before = slurp(file);
    // After the first round late.png is a second name of the configuration. Removing it takes away
    // that name and leaves the configuration itself in place.
    fs::remove(at("late.png"));
    linked_file = file;
    swapped_path = at("late.png");
    checkpoint_hook() = link_file_over_path;
    EXPECT_EQ(run_png("libansilove.so.1", at("late.png")), 1) << file;
    checkpoint_hook() = nullptr;
    EXPECT_TRUE(linked_file.empty()) << file << ": the link was never made";
    // The path named no run file when the run first looked, so this refusal must come from the
    // later check, and it uses the same words as the early one.
    EXPECT_EQ(console_.text(), "ERROR Display file " + at("late.png") + " is also " + file + "; nothing written\n");
    EXPECT_EQ(slurp(file), before) << file;
  }
}

}  // namespace
}  // namespace yy
