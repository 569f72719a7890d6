#include "dbtool/yoredb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dbtool/history_source.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
#ifndef _WIN32
#include "tests/run_program.h"
#endif
#include "tests/temp_dir.h"

namespace yy {
namespace {

struct RunResult {
  int status;
  std::string out, err;
};

RunResult yoredb(std::vector<std::string> args) {
  args.insert(args.begin(), "yoredb");
  RunResult r;
  r.status = run_yoredb(args, &r.out, &r.err);
  return r;
}

class YoredbTest : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }
  TempDir dir_;
};

TEST_F(YoredbTest, BuildWritesTheDatabaseAndWarnsOfMissingDays) {
  const std::string source = "01-01 1801 First\n12-31 1999 Last\n";
  write_bytes(at("h.txt"), source);
  RunResult r = yoredb({"build", at("h.txt"), at("OUT.DBF")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, at("h.txt") +
                       ": warning: no entry for 364 days, left blank (the generator shows nothing on them): "
                       "01-02 to 12-30\n");
  EXPECT_EQ(slurp(at("OUT.DBF")), compile_history_source(source).database);
}

TEST_F(YoredbTest, BuildWithBadLinesNamesThemAndLeavesTheOutputAlone) {
  write_bytes(at("h.txt"), "01-01 1801 First\n02-30 1900 No such day\n\n01-01 1802 Twice\n");
  write_bytes(at("OUT.DBF"), "old contents");
  RunResult r = yoredb({"build", at("h.txt"), at("OUT.DBF")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, at("h.txt") + ":2: no such date 02-30\n" +                      //
                       at("h.txt") + ":4: 01-01 given twice, first on line 1\n" +  //
                       at("OUT.DBF") + ": not written\n");
  EXPECT_EQ(slurp(at("OUT.DBF")), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 2);
}

TEST_F(YoredbTest, FilesThatCannotBeReadOrWrittenAreInputProblems) {
  write_bytes(at("h.txt"), "01-01 1801 First\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"build", at("none.txt"), at("OUT.DBF")},
       at("none.txt") + ": cannot read: No such file or directory\n"},
      {{"build", at("h.txt"), at("no/OUT.DBF")},
       at("no/OUT.DBF") + ": cannot write: No such file or directory\n"},
      {{"build", "/dev/zero", at("OUT.DBF")}, "/dev/zero: larger than 16 MiB, no history source\n"},
      {{"dump", at("none.DBF")}, at("none.DBF") + ": cannot read: No such file or directory\n"},
      {{"check", dir_.path()}, dir_.path() + ": cannot read: Is a directory\n"},
  };
  for (const Case& c : cases) {
    RunResult r = yoredb(c.args);
    EXPECT_EQ(r.status, 1) << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[1];
  }
}

TEST_F(YoredbTest, CheckListsEveryProblemWithTheFileName) {
  write_bytes(at("good.DBF"), full_database());
  RunResult good = yoredb({"check", at("good.DBF")});
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.err, at("good.DBF") + ": no problems found\n");

  std::string bad = with_record(full_database(), 59, recordstruct{});
  write_bytes(at("bad.DBF"), with_record(bad, 60, history_entry(3, 1, "1900", "No stop")) + "x");
  RunResult r = yoredb({"check", at("bad.DBF")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  const std::string f = at("bad.DBF") + ": ";
  EXPECT_EQ(r.err, f + "28549 bytes, not 28548 (366 records of 78 bytes)\n" + f +
                       "record 59 (02-29): blank record, nothing is shown on this day\n" + f +
                       "record 60 (03-01): text does not end with a full stop, so its last character \"p\" "
                       "is lost on screen\n" +
                       f + "3 problems found\n");
}

TEST_F(YoredbTest, DumpPrintsTheSourceAndNamesWhatItMoves) {
  write_bytes(at("h.txt"), "02-29 -44 Leap \xC3\xA9\n");
  ASSERT_EQ(yoredb({"build", at("h.txt"), at("H.DBF")}).status, 0);
  RunResult r = yoredb({"dump", at("H.DBF")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "02-29 -44 Leap \xC3\xA9\n");
  EXPECT_EQ(r.err, "");

  write_bytes(at("moved.DBF"), with_record(full_database(), 0, history_entry(1, 2, "1900", "Moved.")));
  RunResult moved = yoredb({"dump", at("moved.DBF")});
  EXPECT_EQ(moved.status, 1);
  EXPECT_EQ(moved.out.substr(0, 17), "01-02 1900 Moved\n");
  EXPECT_EQ(moved.err, at("moved.DBF") + ": record 0 (01-01): dated 01-02, written under that date\n");
}

TEST(YoredbCommandLineTest, UsageOnRequestAndStatusTwoForAWrongCommandLine) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // before the usage, which a wrong command line also gets
  } cases[] = {
      {{}, 0, ""},
      {{"help"}, 0, ""},
      {{"--help"}, 0, ""},
      {{"-h"}, 0, ""},
      {{"help", "build"}, 2, "yoredb: help takes no arguments\n\n"},
      {{"bogus"}, 2, "yoredb: unknown command \"bogus\"\n\n"},
      {{"BUILD", "a", "b"}, 2, "yoredb: unknown command \"BUILD\"\n\n"},
      {{"build"}, 2, "yoredb: build takes SOURCE.TXT OUT.DBF\n\n"},
      {{"build", "a"}, 2, "yoredb: build takes SOURCE.TXT OUT.DBF\n\n"},
      {{"build", "a", "b", "c"}, 2, "yoredb: build takes SOURCE.TXT OUT.DBF\n\n"},
      {{"dump"}, 2, "yoredb: dump takes DATABASE.DBF\n\n"},
      {{"check", "a", "b"}, 2, "yoredb: check takes DATABASE.DBF\n\n"},
  };
  for (const Case& c : cases) {
    RunResult r = yoredb(c.args);
    std::string name = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.status, c.status) << name;
    if (c.status == 0) {
      EXPECT_EQ(r.out, kYoredbUsage) << name;
      EXPECT_EQ(r.err, "") << name;
    } else {
      EXPECT_EQ(r.out, "") << name;
      EXPECT_EQ(r.err, c.err + kYoredbUsage) << name;
    }
  }
}

#ifndef _WIN32
// The real program: its streams, its exit statuses and its database on disk.
TEST_F(YoredbTest, TheProgramKeepsOutputAndMessagesApart) {
  const std::vector<std::string> env = {"ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
  ProgramOptions options;
  options.cwd = dir_.path();
  options.env = env;
  ProgramResult help = run_program({YOREDB_BINARY, "--help"}, options);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, kYoredbUsage);
  EXPECT_EQ(help.err, "");

  ProgramResult wrong = run_program({YOREDB_BINARY, "dump"}, options);
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, std::string("yoredb: dump takes DATABASE.DBF\n\n") + kYoredbUsage);

  write_bytes(at("h.txt"), "01-01 1801 First \xC3\xA9\n");
  ProgramResult built = run_program({YOREDB_BINARY, "build", "h.txt", "YOREGEN.DBF"}, options);
  EXPECT_EQ(built.status, 0);
  EXPECT_EQ(built.out, "");
  EXPECT_EQ(slurp(at("YOREGEN.DBF")).size(), 28548u);
  ProgramResult dumped = run_program({YOREDB_BINARY, "dump", "YOREGEN.DBF"}, options);
  EXPECT_EQ(dumped.status, 0);
  EXPECT_EQ(dumped.out, "01-01 1801 First \xC3\xA9\n");
  ProgramResult checked = run_program({YOREDB_BINARY, "check", "YOREGEN.DBF"}, options);
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(checked.out, "");
  EXPECT_NE(checked.err.find("YOREGEN.DBF: record 1 (01-02): blank record"), std::string::npos);

  // Standard output that cannot be written is no success.
  ProgramResult full = run_program({"sh", "-c", std::string(YOREDB_BINARY) + " help >/dev/full"}, options);
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "yoredb: cannot write standard output: No space left on device\n");
}

#endif  // on Windows the program is tested end to end under Wine

}  // namespace
}  // namespace yy
