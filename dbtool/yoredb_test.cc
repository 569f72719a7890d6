/*
 * Runs the command line through yoredb(), which takes the arguments and gives back the exit status
 * and both output texts, and compares these with the wording a user should see. Inputs are written
 * into the fixture's folder through at() and write_bytes(), and the files left there are read
 * back, so a refused build must also prove that it changed nothing. Two tests change the folder in
 * the middle of a build: they set checkpoint_hook() to a function that finds its paths in globals
 * and clears one of them once it has acted. Those paths must be set before the run, and the hook
 * taken away after it.
 */
#include "dbtool/yoredb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/checkpoint.h"
#include "base/version.h"
#include "dbtool/database_image.h"
#include "dbtool/history_source.h"
#include "dbtool/messages.h"
#include "formats/calendar.h"
#include "tests/file_bytes.h"
#include "tests/help_text.h"
#include "tests/history_fixture.h"
#include "tests/temp_dir.h"
#include "tests/test_platform.h"
#include "tests/yoredb_fixture.h"

namespace yy {
namespace {

TEST_F(YoredbTest, BuildWritesTheDatabaseAndWarnsOfMissingDays) {
  const std::string source = "01-01 1801 First\n12-31 1999 Last\n";
  write_bytes(at("h.txt"), source);
  RunResult r = yoredb({"build", at("h.txt"), at("OUT.DBF")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  // February 29 counts as a day, so two entries leave 366 - 2 = 364 blank; as the first and last
  // days are filled, the gap is a single range.
  EXPECT_EQ(r.err, at("h.txt") +
                       ": warning: no entry for 364 days, left blank (the generator shows nothing on them): "
                       "01-02 to 12-30\n");
  EXPECT_EQ(slurp(at("OUT.DBF")), compile_history_source(source).database);
}

TEST_F(YoredbTest, BuildWithBadLinesNamesThemAndLeavesTheOutputAlone) {
  write_bytes(at("h.txt"), "01-01 1801 First\n02-30 1900 No such day\n\n01-01 1802 Again\n13-01 1 x\n");
  write_bytes(at("OUT.DBF"), "old contents");
  RunResult r = yoredb({"build", at("h.txt"), at("OUT.DBF")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, at("h.txt") + ":2: no such date 02-30\n" +      //
                       at("h.txt") + ":5: no such date 13-01\n" +  //
                       at("OUT.DBF") + ": not written\n");
  EXPECT_EQ(slurp(at("OUT.DBF")), "old contents");
  // The two names are h.txt and OUT.DBF; a third would be a working file that the refused build
  // left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 2);
}

TEST_F(YoredbTest, AYearAtOrBelowZeroIsWarnedOfByBuildAndCheckAndStillBuilt) {
  std::string source;
  // Every day gets an entry, so that no warning of missing days mixes with the exact texts
  // compared below.
  for (int i = 0; i < 366; ++i) {
    CalendarDay d = calendar_day_of_index(i);
    const char* year = i == 74 ? "-44" : i == 365 ? "0" : "1900";
    source += day_text(d.month, d.day) + " " + year + " Event\n";
  }
  write_bytes(at("h.txt"), source);
  // Build and check share this text and differ in what stands before it: a source line, or a
  // record with its date. In the year 2000 the screen would count 2000 + 44 = 2044 years, while
  // 2043 have passed since 44 BC.
  const std::string bc =
      "warning: year -44 is before the common era: the screens will show \"in -44,\" and "
      "count this year + 44 years ago, one more than the years since 44 BC (there was no year 0)\n";
  const std::string zero =
      "warning: year 0 is before the common era: the screens will show \"in 0,\" and count "
      "this year itself as the years ago (there was no year 0)\n";
  RunResult built = yoredb({"build", at("h.txt"), at("OUT.DBF")});
  EXPECT_EQ(built.status, 0);
  EXPECT_EQ(built.out, "");
  EXPECT_EQ(built.err, at("h.txt") + ":75: " + bc + at("h.txt") + ":366: " + zero);
  EXPECT_EQ(slurp(at("OUT.DBF")), compile_history_source(source).database);

  RunResult checked = yoredb({"check", at("OUT.DBF")});
  EXPECT_EQ(checked.status, 0);
  const std::string f = at("OUT.DBF") + ": ";
  // Warnings are not counted as problems, so check still ends with its good verdict and status 0.
  EXPECT_EQ(checked.err,
            f + "record 74 (03-15): " + bc + f + "record 365 (12-31): " + zero + f + "no problems found\n");

  // Beside bad lines, in line order: one run names all there is to fix.
  write_bytes(at("bad.txt"), "01-01 1900 Good\n01-02 19x9 Bad\n01-03 -44 Early\n02-30 1900 No day\n");
  RunResult bad = yoredb({"build", at("bad.txt"), at("BAD.DBF")});
  EXPECT_EQ(bad.status, 1);
  // Four characters long, but not all digits. The message is compared up to its common wording,
  // which the test of bounded problem lists checks in full.
  EXPECT_EQ(bad.err.substr(0, bad.err.find(" is not 1 to 4")), at("bad.txt") + ":2: year \"19x9\"");
  EXPECT_NE(bad.err.find("\n" + at("bad.txt") + ":3: " + bc + at("bad.txt") + ":4: no such date 02-30\n" +
                         at("BAD.DBF") + ": not written\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(at("BAD.DBF")));
}

// Text that a board would read as its own code is warned of by build and
// check, naming the family; it is no problem: the database is built and
// both end with status 0.
TEST_F(YoredbTest, TextThatABoardReadsAsACodeIsWarnedOfAndStillBuilt) {
  std::string source;
  for (int i = 0; i < 366; ++i) {
    CalendarDay d = calendar_day_of_index(i);
    // Index 9 is 01-10 and index 20 is 01-21. The "% " of "50% off" must not be taken for a code,
    // while "%PA" in the same text must. The second text holds codes of two families and gets a
    // warning for each, in the order they stand in the line.
    const char* text = i == 9 ? "A sale at 50% off, then %PA" : i == 20 ? "Mystic's |CL and @PAUSE@" : "Event";
    source += day_text(d.month, d.day) + " 1900 " + text + "\n";
  }
  write_bytes(at("h.txt"), source);
  const std::string mci =
      "warning: \"%PA\" would be read as a code by boards that use %XX MCI codes (Renegade, "
      "ENiGMA\xc2\xbd)\n";
  const std::string pipe =
      "warning: \"|CL\" would be read as a code by boards that use pipe codes |XX (Mystic, "
      "ENiGMA\xc2\xbd, Renegade-style boards)\n";
  const std::string at_word =
      "warning: \"@PAUSE@\" would be read as a code by boards that use @CODE@ words "
      "(Synchronet's @-codes, PCBoard's @PAUSE@-style words)\n";
  RunResult built = yoredb({"build", at("h.txt"), at("OUT.DBF")});
  EXPECT_EQ(built.status, 0);
  EXPECT_EQ(built.err, at("h.txt") + ":10: " + mci + at("h.txt") + ":21: " + pipe + at("h.txt") + ":21: " + at_word);
  EXPECT_EQ(slurp(at("OUT.DBF")), compile_history_source(source).database);
  RunResult checked = yoredb({"check", at("OUT.DBF")});
  EXPECT_EQ(checked.status, 0);
  const std::string f = at("OUT.DBF") + ": ";
  EXPECT_EQ(checked.err, f + "record 9 (01-10): " + mci + f + "record 20 (01-21): " + pipe + f +
                             "record 20 (01-21): " + at_word + f + "no problems found\n");
}

// A huge wrong file given as the source lists its first problems, then how
// many more there are; quoted words and names show their control bytes.
TEST_F(YoredbTest, BuildListsABoundedNumberOfProblemsAndShowsControlBytes) {
  if (!kFileNamesHoldControlBytes) GTEST_SKIP() << "Windows file names cannot hold control bytes";
  // Escape and bell are shown as ^[ and ^G, so a quoted year cannot send commands to the terminal.
  std::string source = "01-01 19\x1b]2;x\a Retitled\n";
  for (int i = 0; i < 5000; ++i) source += "junk\n";
  const std::string src = at("s\x1b[2J.txt");
  write_bytes(src, source);
  RunResult r = yoredb({"build", src, at("OUT.DBF")});
  EXPECT_EQ(r.status, 1);
  const std::string shown = at("s^[[2J.txt");
  std::string want = shown +
                     ":1: year \"19^[]2;x^G\" is not 1 to 4 characters of digits with an optional "
                     "leading minus sign\n";
  for (int line = 2; line <= int(kMaxKeptProblems); ++line)
    want += shown + ":" + std::to_string(line) + ": malformed line, expected MM-DD YEAR TEXT\n";
  // 5001 is the bad year and the 5000 junk lines; those not listed are still counted.
  want += shown + ": ... and " + std::to_string(5001 - kMaxKeptProblems) + " more\n";
  want += at("OUT.DBF") + ": not written\n";
  EXPECT_EQ(r.err, want);
  EXPECT_FALSE(std::filesystem::exists(at("OUT.DBF")));
}

TEST_F(YoredbTest, FilesThatCannotBeReadOrWrittenAreInputProblems) {
  write_bytes(at("h.txt"), "01-01 1801 First\n");
  // /dev/zero has no end, so reading has to stop at the size limit by itself. In the case of the
  // absent folder h.txt leaves 365 days blank, yet the failed write is the one message expected:
  // the warning of missing days is not given for a database that was not written.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"build", at("none.txt"), at("OUT.DBF")}, at("none.txt") + ": cannot read: No such file or directory\n"},
      {{"build", at("h.txt"), at("no/OUT.DBF")}, at("no/OUT.DBF") + ": cannot write: No such file or directory\n"},
      {{"build", "/dev/zero", at("OUT.DBF")}, "/dev/zero: larger than 16 MiB, no history source\n"},
      {{"dump", at("none.DBF")}, at("none.DBF") + ": cannot read: No such file or directory\n"},
      {{"check", dir_.path()}, dir_.path() + ": cannot read: Is a directory\n"},
  };
  for (const Case& c : cases) {
    RunResult r = yoredb(c.args);
    // The second argument differs from case to case, so it is enough to tell which one failed.
    EXPECT_EQ(r.status, 1) << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[1];
  }
}

// An output that becomes another name of a source after build's look at it,
// as another user would make it, is refused all the same: the replacement
// judges the file it finds there against the sources as they were read.
std::string source_to_link;
// Both hooks below use this path; a test sets it before its run.
std::string output_to_swap;
// A hook is told the name of the point reached and nothing else, hence the paths in globals.
void link_source_over_output(const char* point) {
  // Acts at one point of the build, and once: after the first call the empty path turns further
  // calls away.
  if (std::string(point) != "found" || source_to_link.empty()) return;
  // A hard link cannot be made over an existing name. Removing a name that is not there is no
  // error, so this serves both kinds of case.
  std::filesystem::remove(output_to_swap);
  std::filesystem::create_hard_link(source_to_link, output_to_swap);
  // Also the sign by which the test knows that the link was made.
  source_to_link.clear();
}

TEST_F(YoredbTest, ASourceLinkedOverTheOutputAfterTheLookIsRefused) {
  const std::string source = "01-01 1801 First\n";
  const std::string board = "01-02 1994 The board took its first call\n";
  struct Case {
    bool output_exists;                // else the link stands where no file stood
    std::vector<std::string> sources;  // as given, --local first
    // The source that the hook links over the output; with --local it may be either of the two,
    // since both must be guarded.
    std::string linked;
  } cases[] = {
      {true, {at("h.txt")}, at("h.txt")},
      {false, {at("h.txt")}, at("h.txt")},
      {false, {"--local", at("board.txt"), at("h.txt")}, at("board.txt")},
      {true, {"--local", at("board.txt"), at("h.txt")}, at("h.txt")},
  };
  for (const Case& c : cases) {
    // The case before left OUT.DBF as another name of a source. Taking the name away first lets
    // this case begin with a separate file, or with none.
    std::filesystem::remove(at("OUT.DBF"));
    write_bytes(at("h.txt"), source);
    write_bytes(at("board.txt"), board);
    if (c.output_exists) write_bytes(at("OUT.DBF"), "old database");
    std::vector<std::string> args = {"build"};
    args.insert(args.end(), c.sources.begin(), c.sources.end());
    args.push_back(at("OUT.DBF"));
    source_to_link = c.linked;
    output_to_swap = at("OUT.DBF");
    checkpoint_hook() = link_source_over_output;
    RunResult r = yoredb(args);
    checkpoint_hook() = nullptr;
    const std::string name = c.linked + (c.output_exists ? " over the old database" : " where none stood");
    // Without this check a build that never reached the hook's point would fail below with a
    // misleading message.
    EXPECT_TRUE(source_to_link.empty()) << name << ": the link was never made";
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.err, at("OUT.DBF") + ": is also the source " + c.linked + "; not written\n") << name;
    EXPECT_EQ(slurp(at("h.txt")), source) << name;
    EXPECT_EQ(slurp(at("board.txt")), board) << name;
    // The output's name now leads to the source's own file, so equal bytes, with the sources
    // unchanged above, mean that no database was put there.
    EXPECT_TRUE(slurp(at("OUT.DBF")) == slurp(c.linked)) << name << ": nothing written at the output's name";
    // No working file may stay beside the three. The names are expected in byte order, capitals
    // first.
    EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"OUT.DBF", "board.txt", "h.txt"})) << name;
  }
}

// A second name given to the old database after build's look at it is
// warned of all the same: the warning is judged on the file replaced.
std::string second_name_of_output;
// Leaves the output itself as it was and only raises its number of names from one to two.
void link_second_name(const char* point) {
  if (std::string(point) != "found" || second_name_of_output.empty()) return;
  std::filesystem::create_hard_link(output_to_swap, second_name_of_output);
  second_name_of_output.clear();
}

TEST_F(YoredbTest, ASecondNameMadeAfterTheLookIsWarnedOf) {
  write_bytes(at("h.txt"), "01-01 1801 First\n");
  write_bytes(at("OUT.DBF"), "old database");
  output_to_swap = at("OUT.DBF");
  second_name_of_output = at("SECOND.DBF");
  checkpoint_hook() = link_second_name;
  RunResult r = yoredb({"build", at("h.txt"), at("OUT.DBF")});
  checkpoint_hook() = nullptr;
  EXPECT_TRUE(second_name_of_output.empty()) << "the link was never made";
  EXPECT_EQ(r.status, 0) << r.err;
  // Searched for, not compared whole: h.txt has one entry, so the warning of missing days is in
  // the same output.
  EXPECT_NE(r.err.find(at("OUT.DBF") + ": warning: had other names (hard links); they keep the old database\n"),
            std::string::npos)
      << r.err;
  // The new database takes over the output's name as a new file. Written into the old file, it
  // would show under this name too.
  EXPECT_EQ(slurp(at("SECOND.DBF")), "old database");
}

TEST_F(YoredbTest, CheckListsEveryProblemWithTheFileName) {
  write_bytes(at("good.DBF"), full_database());
  RunResult good = yoredb({"check", at("good.DBF")});
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.err, at("good.DBF") + ": no problems found\n");

  // January and February have 31 + 29 = 60 days, so record 59 is 02-29 and record 60 is 03-01.
  std::string bad = with_record(full_database(), 59, recordstruct{});
  // The added "x" makes 366 * 78 + 1 = 28549 bytes, one byte into a record that is not there.
  write_bytes(at("bad.DBF"), with_record(bad, 60, history_entry(3, 1, "1900", "No stop")) + "x");
  RunResult r = yoredb({"check", at("bad.DBF")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  const std::string f = at("bad.DBF") + ": ";
  // The problem of the whole file comes first, then those of the records in their order, and the
  // last line counts all three.
  EXPECT_EQ(r.err, f +
                       "28549 bytes, ending in a part of a record, 1 of its 78 bytes, which the generator "
                       "ignores\n" +
                       f + "record 59 (02-29): blank record, nothing is shown on this day\n" + f +
                       "record 60 (03-01): text does not end with a full stop, so its last character \"p\" "
                       "is lost on screen\n" +
                       f + "3 problems found\n");
}

TEST_F(YoredbTest, DumpPrintsTheSourceAndNamesWhatItMoves) {
  // A negative year and a letter beyond ASCII both have to come back as written. The 365 blank
  // days give no lines in the dump.
  write_bytes(at("h.txt"), "02-29 -44 Leap \xC3\xA9\n");
  ASSERT_EQ(yoredb({"build", at("h.txt"), at("H.DBF")}).status, 0);
  RunResult r = yoredb({"dump", at("H.DBF")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "02-29 -44 Leap \xC3\xA9\n");
  EXPECT_EQ(r.err, "");

  // The entry lies in the place of 01-01 but carries the date 01-02; dump goes by the date it
  // carries and reports the move with status 1.
  write_bytes(at("moved.DBF"), with_record(full_database(), 0, history_entry(1, 2, "1900", "Moved.")));
  RunResult moved = yoredb({"dump", at("moved.DBF")});
  EXPECT_EQ(moved.status, 1);
  // The first line is 17 characters with its newline. The full stop stored in the record is not
  // part of the source text, so it is dropped.
  EXPECT_EQ(moved.out.substr(0, 17), "01-02 1900 Moved\n");
  EXPECT_EQ(moved.err, at("moved.DBF") + ": record 0 (01-01): dated 01-02, written under that date\n");
}

// A source of one entry a day builds the very bytes it built before days
// took several entries: the copies kept beside this test.
TEST_F(YoredbTest, AOneEntryADaySourceBuildsTheSameBytesAsBefore) {
  RunResult r = yoredb({"build", YY_TESTDATA_DIR "/one_a_day_history.txt", at("OUT.DBF")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Silence also proves that the source covers all 366 days, for a missing one would be warned of.
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(slurp(at("OUT.DBF")) == slurp(YY_TESTDATA_DIR "/ONE_A_DAY.DBF"));
}

TEST_F(YoredbTest, SeveralEntriesADayAndTheBoardsOwnBuildAndDumpBack) {
  // The second entry for 01-01 stands after 12-31: a source need not be in date order, and entries
  // of one day keep the order in which they were given.
  write_bytes(at("h.txt"), "01-01 1801 First\n12-31 1999 Last\n01-01 1802 Second\n");
  write_bytes(at("board.txt"), "# our own days\n12-31 1994 The board went online\n");
  write_bytes(at("more.txt"), "12-31 1995 The second line was added\n");
  // Both local files have entries for 12-31. They are kept together in the order of the options
  // and take the place of the source's own entry for that day, so "Last" is absent from the dump.
  RunResult r = yoredb({"build", "--local", at("board.txt"), "--local", at("more.txt"), at("h.txt"), at("OUT.DBF")});
  ASSERT_EQ(r.status, 0) << r.err;
  RunResult dump = yoredb({"dump", at("OUT.DBF")});
  EXPECT_EQ(dump.status, 0) << dump.err;
  const std::string text =
      "01-01 1801 First\n01-01 1802 Second\n12-31 1994 The board went online\n12-31 1995 The second line was "
      "added\n";
  EXPECT_EQ(dump.out, text);
  write_bytes(at("dumped.txt"), dump.out);
  ASSERT_EQ(yoredb({"build", at("dumped.txt"), at("AGAIN.DBF")}).status, 0);
  // Dumping and building again must lose nothing, though the dump no longer tells which entries
  // were local.
  EXPECT_TRUE(slurp(at("AGAIN.DBF")) == slurp(at("OUT.DBF")));
  // Each day has at least one record, even when blank; the two more are the second entries of
  // 01-01 and 12-31.
  EXPECT_EQ(slurp(at("OUT.DBF")).size(), (366 + 2) * kHistoryRecordSize);

  // A bad local line is named in its own file, and nothing is written.
  write_bytes(at("more.txt"), "12-32 1995 No such day\n");
  RunResult bad = yoredb({"build", "--local", at("more.txt"), at("h.txt"), at("BAD.DBF")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, at("more.txt") + ":1: no such date 12-32\n" + at("BAD.DBF") + ": not written\n");
  EXPECT_FALSE(std::filesystem::exists(at("BAD.DBF")));
}

// The help names every command, option and file of the program and fits
// the terminal; help, --help and -h give it alike.
TEST(YoredbCommandLineTest, HelpNamesEveryCommandAndFitsTheTerminal) {
  const RunResult help = yoredb({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(is_help_text(help.out, {"Usage: yoredb build SOURCE.TXT OUT.DBF", "--local BOARD.TXT", "yoredb dump",
                                      "yoredb check", "yoredb help", "MM-DD YEAR TEXT", "YOREGEN.DBF",
                                      "Exit status: 0 done, 1 problems in the input, 2 wrong command line",
                                      kOnWindows ? "YOREDB.TXT" : "man yoredb"}));
  EXPECT_EQ(yoredb({"help"}).out, help.out);
  EXPECT_EQ(yoredb({"-h"}).out, help.out);
  // The other system's help fits as well, though only its own build prints it.
  EXPECT_TRUE(is_help_text(yoredb_text::help_text(false), {"man yoredb"}));
  // The argument chooses the text for Windows, which points to a text file where the other names
  // the manual page.
  EXPECT_TRUE(is_help_text(yoredb_text::help_text(true), {"YOREDB.TXT"}));
}

TEST(YoredbCommandLineTest, StatusTwoAndTheUsageForAWrongCommandLine) {
  const std::string usage = usage_of_help();
  // An empty usage would let every comparison below pass without any usage being printed, so the
  // test stops here.
  ASSERT_NE(usage.find("Usage: yoredb"), std::string::npos);
  // Commands are matched by case, and --local counts as an option only before SOURCE.TXT. Each
  // --local takes the next argument with it: "--local l a" leaves one file where build needs two,
  // while a --local with nothing after it has a message of its own.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;  // for status 0
    std::string err;  // before the usage, which a wrong command line also gets
  } cases[] = {
      {{}, 2, "", "yoredb: no command given\n\n"},
      {{"--version"}, 0, "yoredb (Yesteryear) " + std::string(kVersion) + "\n", ""},
      {{"help", "build"}, 2, "", "yoredb: help takes no arguments\n\n"},
      {{"--version", "x"}, 2, "", "yoredb: --version takes no arguments\n\n"},
      {{"\x1b]2;x\a"}, 2, "", "yoredb: unknown command \"^[]2;x^G\"\n\n"},
      {{"bogus"}, 2, "", "yoredb: unknown command \"bogus\"\n\n"},
      {{"BUILD", "a", "b"}, 2, "", "yoredb: unknown command \"BUILD\"\n\n"},
      {{"build"}, 2, "", "yoredb: build takes [--local BOARD.TXT]... SOURCE.TXT OUT.DBF\n\n"},
      {{"build", "a"}, 2, "", "yoredb: build takes [--local BOARD.TXT]... SOURCE.TXT OUT.DBF\n\n"},
      {{"build", "a", "b", "c"}, 2, "", "yoredb: build takes [--local BOARD.TXT]... SOURCE.TXT OUT.DBF\n\n"},
      {{"build", "--local", "l", "a"}, 2, "", "yoredb: build takes [--local BOARD.TXT]... SOURCE.TXT OUT.DBF\n\n"},
      {{"build", "a", "--local", "l", "b"}, 2, "", "yoredb: build takes [--local BOARD.TXT]... SOURCE.TXT OUT.DBF\n\n"},
      {{"build", "--local"}, 2, "", "yoredb: --local takes BOARD.TXT\n\n"},
      {{"dump"}, 2, "", "yoredb: dump takes DATABASE.DBF\n\n"},
      {{"check", "a", "b"}, 2, "", "yoredb: check takes DATABASE.DBF\n\n"},
  };
  for (const Case& c : cases) {
    RunResult r = yoredb(c.args);
    // The case without arguments has no first one to read.
    std::string name = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.status, c.status) << name;
    if (c.status == 0) {
      EXPECT_EQ(r.out, c.out) << name;
      EXPECT_EQ(r.err, "") << name;
    } else {
      // The usage goes to the error stream here, so a script reading the output never takes it for
      // data.
      EXPECT_EQ(r.out, "") << name;
      EXPECT_EQ(r.err, c.err + usage) << name;
    }
  }
}

}  // namespace
}  // namespace yy
