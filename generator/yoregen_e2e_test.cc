// The real yoregen program, run on chosen dates under faketime.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/cp437.h"
#include "base/version.h"
#include "formats/config_record.h"
#include "formats/display_layout.h"
#include "generator/messages.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
#include "tests/pty_terminal.h"
#include "tests/run_program.h"
#include "tests/sauce_record.h"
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
    return run_with(when, {"BBS.CFG"}, {}, max_file_size);
  }
  // The program on `args`, with `env` added.
  ProgramResult run_with(const std::string& when, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, long max_file_size = -1) {
    ProgramOptions options;
    options.cwd = at("work");
    options.env = {"TZ=UTC"};  // the sanitizer options come from the test's own environment
    options.env.insert(options.env.end(), env.begin(), env.end());
    options.max_file_size = max_file_size;
    options.time_limit = std::chrono::seconds(30);
    std::vector<std::string> argv = {"faketime", when, program_};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, options);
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

// Past the last second of a 32-bit time_t (2038-01-19 03:14:07 UTC) the
// clock still gives the day, on 32-bit systems too.
TEST_F(YoregenProgramTest, DaysPast2038AreTheirOwn) {
  struct Case {
    const char* when;
    const char* event;
  } cases[] = {
      {"2038-01-19 03:14:10", "138 years ago today, in 1900,\r\nEvent of 1-19.\r\n"},
      {"2038-01-20 12:00:00", "138 years ago today, in 1900,\r\nEvent of 1-20.\r\n"},
      {"2106-02-08 12:00:00", "206 years ago today, in 1900,\r\nEvent of 2-8.\r\n"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run(c.when);
    ASSERT_EQ(r.status, 0) << c.when << r.out << r.err;
    const std::string ascii = slurp(at("work/FILENAME.ASC"));
    EXPECT_NE(ascii.find(c.event), std::string::npos) << c.when << "\n" << ascii;
  }
}

TEST_F(YoregenProgramTest, MissingConfigurationIsFatalWithoutControlBytes) {
  fs::remove(at("work/BBS.CFG"));
  ProgramResult r = run("2024-01-01 12:00:00");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "\nKZ Yesteryearologia v1.1\nFATAL ERROR! Could not locate configuration file!\nBBS.CFG\n\n"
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

TEST_F(YoregenProgramTest, HelpAndVersionGoToStandardOutputWithStatus0) {
  ProgramResult help = run_with("2024-01-01 12:00:00", {"--help"}, {});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, yoregen_text::help_text());
  EXPECT_EQ(help.err, "");
  ProgramResult version = run_with("2024-01-01 12:00:00", {"--version"}, {});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "yoregen (Yesteryear) " + std::string(kVersion) + "\n");
  EXPECT_FALSE(fs::exists(at("work/FILENAME.ANS")));
}

// Standard output that takes nothing: a pipe whose reader has ended
// (`yoregen CFG | true`), closed, or full. The loss is said on standard
// error; the status is still how the placement went, and the loss fails
// only a run that placed no screen, whose messages were all its work. On
// today's date: faketime itself needs a standard output.
TEST_F(YoregenProgramTest, LostStandardOutputIsReportedAndFailsOnlyARunThatPlacedNothing) {
  using enum ProgramOptions::Output;
  const std::string placed = " years ago today, in 1900,\r\nEvent of ";
  const std::string no_entries(366 * kHistoryRecordSize, '\0');  // every record blank
  // clang-format off
  struct Case {
    const char* what;
    ProgramOptions::Output output;
    std::vector<std::string> args;
    std::function<void()> prepare;  // may be empty
    int status;
    bool places;
    std::string err;
  } cases[] = {
      {"a reader that ended, both screens placed", kUnread, {"BBS.CFG"}, {}, 0, true,
       "yoregen: cannot write standard output: Broken pipe\n"},
      {"closed, both screens placed", kClosed, {"BBS.CFG"}, {}, 0, true,
       "yoregen: cannot write standard output: Bad file descriptor\n"},
      {"full, both screens placed", kFull, {"BBS.CFG"}, {}, 0, true,
       "yoregen: cannot write standard output: No space left on device\n"},
      {"a reader that ended, a day without an entry", kUnread, {"BBS.CFG"},
       [&] { write_bytes(at("bbs/util/YOREGEN.DBF"), no_entries); }, 1, false,
       "yoregen: cannot write standard output: Broken pipe\n"},
      {"closed, a placement mode that writes no screen", kClosed, {"BBS.CFG"},
       [this] {
         config_.quote_location = static_cast<PlacementMode>(3);
         save_config();
       },
       1, false, "yoregen: cannot write standard output: Bad file descriptor\n"},
      {"closed, a failed placement", kClosed, {"BBS.CFG"},
       [this] {
         set_field_text(config_.ascii_path, "no-such-folder/FILENAME.ASC");
         save_config();
       },
       1, false, "yoregen: cannot write standard output: Bad file descriptor\n"},
      {"a reader that ended, --help", kUnread, {"--help"}, {}, 1, false,
       "yoregen: cannot write standard output: Broken pipe\n"},
      {"full, --help", kFull, {"--help"}, {}, 1, false,
       "yoregen: cannot write standard output: No space left on device\n"},
      {"full, a preview", kFull, {"--preview", "BBS.CFG", "2024-02-29"}, {}, 1, false,
       "yoregen: cannot write standard output: No space left on device\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    config_ = default_config();
    save_config();
    write_bytes(at("bbs/util/YOREGEN.DBF"), full_database());
    fs::remove(at("work/FILENAME.ANS"));
    fs::remove(at("work/FILENAME.ASC"));
    if (c.prepare) c.prepare();
    ProgramOptions options;
    options.cwd = at("work");
    options.output = c.output;
    std::vector<std::string> argv = {program_};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProgramResult r = run_program(argv, options);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Last: after the cause of a failure, where there is one.
    EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
    if (c.places) {
      EXPECT_NE(slurp(at("work/FILENAME.ASC")).find(placed), std::string::npos);
      EXPECT_EQ(slurp(at("work/FILENAME.ANS")).substr(0, 9), "\x1b[40m\x1b[2J");
    } else {
      EXPECT_FALSE(fs::exists(at("work/FILENAME.ASC")));
    }
  }
}

// Any other word is a configuration file's name: one named like
// an option, and "--help" itself when more words follow.
TEST_F(YoregenProgramTest, AConfigurationNamedLikeAnOptionIsStillRead) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help-me"}, std::vector<std::string>{"-h"},
        std::vector<std::string>{"--help", "now"}, std::vector<std::string>{"--version", "--help"}}) {
    fs::copy_file(at("work/BBS.CFG"), at("work/" + args[0]), fs::copy_options::overwrite_existing);
    fs::remove(at("work/FILENAME.ASC"));
    ProgramResult r = run_with("2024-02-29 00:05:00", args, {});
    EXPECT_EQ(r.status, 0) << args[0] << r.out << r.err;
    EXPECT_NE(slurp(at("work/FILENAME.ASC")).find("Event of 2-29.\r\n"), std::string::npos) << args[0];
  }
}

// The real preview, its standard output a pipe as in `yoregen --preview |
// cat`: each screen drawn as the caller's terminal draws it, in colour and
// with no code that moves the cursor or clears the screen, CP437 turned
// into UTF-8 only in a UTF-8 locale; today's date by default, and it waits
// for no lock: another run holding the folder's lock does not hold it up.
TEST_F(YoregenProgramTest, PreviewShowsTheDayWithoutTouchingTheFolder) {
  config_.quote_location = kInsert;
  save_config();
  write_bytes(at("work/FILENAME.ANS"), "old\r\n");
  int folder = ::open(at("work").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(::flock(folder, LOCK_EX), 0);
  for (const char* locale : {"C.UTF-8", "C"}) {
    ProgramResult r = run_with("2024-02-29 00:05:00", {"--preview", "BBS.CFG"}, {std::string("LC_ALL=") + locale});
    EXPECT_FALSE(r.timed_out) << locale;
    EXPECT_EQ(r.status, 0) << locale << r.err;
    EXPECT_EQ(r.err, "") << locale;
    const std::string heading =
        "---- ASCII screen for FILENAME.ASC on 2024-02-29, entry 1 of 1 for 02-29 ----\n"
        "---- clear code \"ESC[2J\", footer code \"%PA\" ----\n";
    ASSERT_NE(r.out.find(heading), std::string::npos) << locale << r.out;
    EXPECT_EQ(r.out.find("---- ANSI screen for FILENAME.ANS on 2024-02-29, entry 1 of 1 for 02-29 ----\n"
                         "---- clear code \"ESC[2J\", footer code \"%PA\" ----\n"),
              0u)
        << locale;
    const std::string ascii = r.out.substr(r.out.find(heading) + heading.size());
    const std::string rule = std::string(locale) == "C" ? std::string("\xda\xc4\xc4") : cp437_to_utf8("\xda\xc4\xc4");
    EXPECT_EQ(ascii.substr(0, 11 + rule.size()), "\n\x1b[0;37;40m" + rule) << locale;
    EXPECT_NE(ascii.find("124 years ago today, in 1900,\x1b[0m\n\x1b[0;37;40mEvent of 2-29.\x1b[0m\n"),
              std::string::npos)
        << locale;
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << locale;
    for (std::size_t esc = r.out.find('\x1b'); esc != std::string::npos; esc = r.out.find('\x1b', esc + 1)) {
      const std::size_t end = r.out.find_first_not_of("[0123456789;", esc + 1);
      ASSERT_NE(end, std::string::npos) << locale;
      ASSERT_EQ(r.out[end], 'm') << locale << ": " << r.out.substr(esc + 1, end - esc);
    }
  }
  ::close(folder);
  EXPECT_EQ(names_in(at("work")), (std::vector<std::string>{"BBS.CFG", "FILENAME.ANS"}));
  EXPECT_EQ(slurp(at("work/FILENAME.ANS")), "old\r\n");
}

// Each year shows the day's next entry, on days with 1, 3 and 5 entries,
// and 29 February its next one in each leap year, 2100 being none.
TEST_F(YoregenProgramTest, EachYearShowsTheDaysNextEntry) {
  write_bytes(at("bbs/util/YOREGEN.DBF"),
              database_with_entries({{day_index(7, 20), 3}, {day_index(12, 25), 5}, {day_index(2, 29), 5}}));
  auto entry_text = [](int entry, const char* day) {
    return entry == 1 ? "Event of " + std::string(day) + "." : "Entry " + std::to_string(entry) + " of " + day + ".";
  };
  // clang-format off
  struct Case {
    const char* when;
    const char* day;
    int entry;  // counted from 1
  } cases[] = {
      {"2025-03-01 08:00:00", "3-1", 1},   {"2026-03-01 08:00:00", "3-1", 1},
      {"2025-07-20 08:00:00", "7-20", 1},  {"2026-07-20 08:00:00", "7-20", 2},
      {"2027-07-20 08:00:00", "7-20", 3},  {"2028-07-20 08:00:00", "7-20", 1},
      {"2025-12-25 08:00:00", "12-25", 1}, {"2026-12-25 23:59:00", "12-25", 2},
      {"2027-12-25 00:00:30", "12-25", 3}, {"2028-12-25 08:00:00", "12-25", 4},
      {"2029-12-25 08:00:00", "12-25", 5}, {"2030-12-25 08:00:00", "12-25", 1},
      // Leap years up to Y: 2088 has 507, 2092 508, 2096 509; after 2100 is
      // skipped, 2104 has 510 and 2108 511.
      {"2088-02-29 08:00:00", "2-29", 3},  {"2092-02-29 08:00:00", "2-29", 4},
      {"2096-02-29 08:00:00", "2-29", 5},  {"2104-02-29 08:00:00", "2-29", 1},
      {"2108-02-29 08:00:00", "2-29", 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    ProgramResult r = run(c.when);
    ASSERT_EQ(r.status, 0) << c.when << r.out << r.err;
    const std::string ascii = slurp(at("work/FILENAME.ASC"));
    EXPECT_NE(ascii.find("\r\n" + entry_text(c.entry, c.day) + "\r\n"), std::string::npos) << c.when << "\n" << ascii;
  }
}

// --database with a relative name (from the folder the run starts in) and
// through a link; a missing one is the usual error.
TEST_F(YoregenProgramTest, ADatabaseNamedOnTheCommandLine) {
  fs::create_directories(at("work/db"));
  write_bytes(at("work/db/OWN.DBF"),
              with_record(full_database(), day_index(7, 20), history_entry(7, 20, "1994", "Our board went online.")));
  fs::create_symlink("db/OWN.DBF", at("work/LINK.DBF"));
  fs::remove(at("bbs/util/YOREGEN.DBF"));
  for (const char* database : {"db/OWN.DBF", "LINK.DBF", "./db/../LINK.DBF"}) {
    fs::remove(at("work/FILENAME.ASC"));
    ProgramResult r = run_with("2024-07-20 12:00:00", {"--database", database, "BBS.CFG"}, {});
    ASSERT_EQ(r.status, 0) << database << r.out << r.err;
    EXPECT_NE(slurp(at("work/FILENAME.ASC")).find("30 years ago today, in 1994,\r\nOur board went online.\r\n"),
              std::string::npos)
        << database;
  }
  ProgramResult preview = run_with("2024-07-20 12:00:00", {"--preview", "--database", "LINK.DBF", "BBS.CFG"}, {});
  EXPECT_EQ(preview.status, 0) << preview.err;
  EXPECT_NE(preview.out.find("entry 1 of 1 for 07-20"), std::string::npos) << preview.out;
  EXPECT_NE(preview.out.find("Our board went online."), std::string::npos);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--database", "db/NONE.DBF", "BBS.CFG"},
        std::vector<std::string>{"--preview", "--database", "db/NONE.DBF", "BBS.CFG", "2024-07-20"}}) {
    ProgramResult r = run_with("2024-07-20 12:00:00", args, {});
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.out.find("ERROR Could not open db/NONE.DBF\n"), std::string::npos) << r.out;
  }
}

TEST_F(YoregenProgramTest, PreviewOfABadDateIsStatus2OnStandardError) {
  ProgramResult r = run_with("2024-02-29 00:05:00", {"--preview", "BBS.CFG", "2024-02-30"}, {});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "yoregen: bad date \"2024-02-30\": give a day of the calendar as YYYY-MM-DD\n");
}

// A run repeated on one day, with and without --once: APPEND and INSERT
// place the same screen again without it, and with it leave a file that
// already holds the screen where the mode would place it (before the
// end-of-file mark for APPEND), saying so; another day's screen (given by
// --date) or another style's is placed as usual, and the ASCII screen, the
// same in both styles, is not. CREATE is the same either way.
TEST_F(YoregenProgramTest, OnceLeavesAFileThatAlreadyHoldsTheScreen) {
  const std::string kDay = "2024-07-20 00:05:00", kNextDay = "2024-07-21 00:05:00";
  // The screens themselves, as CREATE writes them alone.
  auto screens = [&](const std::string& when, ScreenStyle style) {
    config_.quote_location = kCreate;
    config_.fancy_output = style;
    save_config();
    fs::remove(at("work/FILENAME.ANS"));
    fs::remove(at("work/FILENAME.ASC"));
    EXPECT_EQ(run(when).status, 0);
    return std::pair<std::string, std::string>(slurp(at("work/FILENAME.ANS")), slurp(at("work/FILENAME.ASC")));
  };
  const auto complex = screens(kDay, kComplex), next_day = screens(kNextDay, kComplex), simple = screens(kDay, kSimple);
  ASSERT_NE(complex.first, next_day.first);
  ASSERT_NE(complex.first, simple.first);
  ASSERT_EQ(complex.second, simple.second);

  const std::string old = "old text\r\n";
  // The file after `placed`, in order, by `mode`, from `old` with or without
  // an end-of-file mark and a SAUCE record after it.
  auto file_after = [&](PlacementMode mode, bool marked, const std::vector<std::string>& placed) {
    std::string body = mode == kCreate ? "" : old;
    for (const std::string& screen : placed)
      body = mode == kCreate ? screen : mode == kAppend ? body + screen : screen + body;
    if (mode == kCreate || !marked) return body;
    return body + "\x1a" + sauce(static_cast<std::uint32_t>(body.size()));
  };
  enum Second { kSame, kOtherDay, kOtherStyle };
  for (PlacementMode mode : {kAppend, kInsert, kCreate}) {
    for (Second second : {kSame, kOtherDay, kOtherStyle}) {
      for (bool marked : {false, true}) {
        for (bool once : {false, true}) {
          const std::string what = "mode " + std::to_string(int(mode)) + ", second run " + std::to_string(second) +
                                   (marked ? ", marked" : "") + (once ? ", --once" : "");
          const std::string start = marked ? old + "\x1a" + sauce(static_cast<std::uint32_t>(old.size())) : old;
          write_bytes(at("work/FILENAME.ANS"), start);
          write_bytes(at("work/FILENAME.ASC"), start);
          config_.quote_location = mode;
          config_.fancy_output = kComplex;
          save_config();
          const std::vector<std::string> first_args =
              once ? std::vector<std::string>{"--once", "BBS.CFG"} : std::vector<std::string>{"BBS.CFG"};
          ASSERT_EQ(run_with(kDay, first_args, {}).status, 0) << what;
          std::vector<std::string> args = {"BBS.CFG"};
          if (second == kOtherDay) args.insert(args.begin(), {"--date", "2024-07-21"});
          if (once) args.insert(args.begin(), "--once");
          if (second == kOtherStyle) {
            config_.fancy_output = kSimple;
            save_config();
          }
          ProgramResult r = run_with(kDay, args, {});
          EXPECT_EQ(r.status, 0) << what << r.out << r.err;
          const auto& now = second == kOtherDay ? next_day : second == kOtherStyle ? simple : complex;
          const bool keep_ansi = once && mode != kCreate && now.first == complex.first;
          const bool keep_ascii = once && mode != kCreate && now.second == complex.second;
          std::vector<std::string> ansi = {complex.first}, ascii = {complex.second};
          if (!keep_ansi) ansi.push_back(now.first);
          if (!keep_ascii) ascii.push_back(now.second);
          EXPECT_TRUE(slurp(at("work/FILENAME.ANS")) == file_after(mode, marked, ansi)) << what;
          EXPECT_TRUE(slurp(at("work/FILENAME.ASC")) == file_after(mode, marked, ascii)) << what;
          EXPECT_EQ(r.out.find("FILENAME.ANS already holds this screen\n") != std::string::npos, keep_ansi)
              << what << r.out;
          EXPECT_EQ(r.out.find("FILENAME.ASC already holds this screen\n") != std::string::npos, keep_ascii)
              << what << r.out;
        }
      }
    }
  }
}

// --date places the screens of the day it gives, whatever the clock says;
// a date that is no day of the calendar is a wrong command line, status 2,
// with the preview's words, and nothing is written.
TEST_F(YoregenProgramTest, DatePlacesAnotherDaysScreens) {
  ProgramResult r = run_with("2024-07-20 23:55:00", {"--date", "2024-02-29", "BBS.CFG"}, {});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(slurp(at("work/FILENAME.ASC")).find("124 years ago today, in 1900,\r\nEvent of 2-29.\r\n"),
            std::string::npos);
  fs::remove(at("work/FILENAME.ASC"));
  fs::remove(at("work/FILENAME.ANS"));
  for (const char* date : {"2023-02-29", "2024-7-21", "tomorrow"}) {
    r = run_with("2024-07-20 23:55:00", {"--date", date, "BBS.CFG"}, {});
    EXPECT_EQ(r.status, 2) << date;
    EXPECT_EQ(r.out, "") << date;
    EXPECT_EQ(r.err, "yoregen: bad date \"" + std::string(date) + "\": give a day of the calendar as YYYY-MM-DD\n");
  }
  r = run_with("2024-07-20 23:55:00", {"--preview", "--once", "BBS.CFG"}, {});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "yoregen: usage: yoregen --preview [--raw | --png FILE.PNG] [--database FILE] CONFIG.CFG "
            "[YYYY-MM-DD]\n");
  EXPECT_EQ(names_in(at("work")), std::vector<std::string>{"BBS.CFG"});
}

// The daily program links neither libansilove, loaded only when a picture
// is asked for, so that a board without it runs as before, nor terminfo,
// loaded only on a terminal, so that a run from cron does not load it.
TEST_F(YoregenProgramTest, TheProgramDoesNotLinkThePictureLibraryOrTerminfo) {
  ProgramOptions options;
  options.time_limit = std::chrono::seconds(30);
  ProgramResult r = run_program({"readelf", "--dynamic", YOREGEN_BINARY}, options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("(NEEDED)"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ansilove"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libgd"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libtinfo"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("curses"), std::string::npos) << r.out;
}

// On a terminal the screen is cleared before the banner, by terminfo's
// bytes for the terminal's type, which the program loads for them.
TEST_F(YoregenProgramTest, OnATerminalTheScreenIsClearedFirst) {
  PtyTerminal term;
  ASSERT_TRUE(term.ok());
  const std::string work = at("work"), program = program_;
  ASSERT_GT(term.start([&] {
    // What the terminal showed before the run.
    constexpr std::string_view kLeft = "\r\n\r\n\r\nLEFT ON THE SCREEN\r\n";
    if (::write(1, kLeft.data(), kLeft.size()) < 0 || ::chdir(work.c_str()) != 0) return 126;
    return exec_program({program, "BBS.CFG"}, {"TERM=xterm", "TZ=UTC", "ASAN_OPTIONS=detect_leaks=0"});
  }),
            0);
  const std::optional<int> status = term.wait_exit();
  ASSERT_TRUE(status.has_value()) << term.dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << term.dump();
  EXPECT_EQ(term.dump().find("LEFT ON THE SCREEN"), std::string::npos) << term.dump();
  EXPECT_EQ(term.text(1, 2, 24), "KZ Yesteryearologia v1.1") << term.dump();
  EXPECT_TRUE(fs::exists(at("work/FILENAME.ANS")));
}

}  // namespace
}  // namespace yy
