// yoredb on POSIX alone: names that are links, and the real program with its
// streams, exit statuses, FIFOs, devices and file size limits (on Windows the
// program is tested end to end under Wine).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/version.h"
#include "dbtool/database_image.h"
#include "dbtool/history_source.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
#include "tests/other_user.h"
#include "tests/program_command.h"
#include "tests/run_program.h"
#include "tests/yoredb_fixture.h"

namespace yy {
namespace {

// The database is never written over one of its sources, however the
// output names it; and a database with other names says that they keep
// the old contents.
TEST_F(YoredbTest, AnOutputThatIsASourceIsRefusedAndOtherNamesAreNamed) {
  const std::string source = "01-01 1801 First\n";
  write_bytes(at("h.txt"), source);
  write_bytes(at("board.txt"), source);
  std::filesystem::create_symlink("h.txt", at("link.txt"));
  std::filesystem::create_hard_link(at("board.txt"), at("board-too.txt"));
  struct Case {
    std::vector<std::string> args;
    std::string output, source;
  } cases[] = {
      {{"build", at("h.txt"), at("h.txt")}, at("h.txt"), at("h.txt")},
      {{"build", at("h.txt"), dir_.path() + "/././h.txt"}, dir_.path() + "/././h.txt", at("h.txt")},
      {{"build", at("h.txt"), at("link.txt")}, at("link.txt"), at("h.txt")},
      {{"build", "--local", at("board.txt"), at("h.txt"), at("board-too.txt")}, at("board-too.txt"), at("board.txt")},
  };
  for (const Case& c : cases) {
    RunResult r = yoredb(c.args);
    EXPECT_EQ(r.status, 1) << c.output;
    EXPECT_EQ(r.err, c.output + ": is also the source " + c.source + "; not written\n");
  }
  EXPECT_EQ(slurp(at("h.txt")), source);
  EXPECT_EQ(slurp(at("board.txt")), source);

  write_bytes(at("OUT.DBF"), "old");
  std::filesystem::create_hard_link(at("OUT.DBF"), at("OTHER.DBF"));
  RunResult r = yoredb({"build", at("h.txt"), at("OUT.DBF")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
            at("OUT.DBF") + ": warning: had other names (hard links); they keep the old database\n");
  EXPECT_EQ(slurp(at("OTHER.DBF")), "old");
  EXPECT_EQ(slurp(at("OUT.DBF")).size(), kHistoryDatabaseSize);
  // Built again, the name is the file's only one: no warning.
  std::filesystem::remove(at("OTHER.DBF"));
  EXPECT_EQ(yoredb({"build", at("h.txt"), at("OUT.DBF")}).err.find("hard links"), std::string::npos);
}

// The real program: its streams, its exit statuses and its database on disk.
TEST_F(YoredbTest, TheProgramKeepsOutputAndMessagesApart) {
  const std::vector<std::string> env = {"ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
  ProgramOptions options;
  options.cwd = dir_.path();
  options.env = env;
  ProgramResult help = run_program({YOREDB_BINARY, "--help"}, options);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, yoredb({"--help"}).out);
  ProgramResult version = run_program({YOREDB_BINARY, "--version"}, options);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "yoredb (Yesteryear) " + std::string(kVersion) + "\n");
  EXPECT_EQ(help.err, "");

  ProgramResult wrong = run_program({YOREDB_BINARY, "dump"}, options);
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "yoredb: dump takes DATABASE.DBF\n\n" + usage_of_help());

  ProgramResult bare = run_program({YOREDB_BINARY}, options);
  EXPECT_EQ(bare.status, 2);
  EXPECT_EQ(bare.out, "");
  EXPECT_EQ(bare.err, "yoredb: no command given\n\n" + usage_of_help());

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
  ProgramResult full = run_program({"sh", "-c", shell_command({YOREDB_BINARY, "help"}) + " >/dev/full"}, options);
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "yoredb: cannot write standard output: No space left on device\n");
}

// A device or FIFO given as the output is written in place, never replaced
// by a plain file; a FIFO that nothing reads fails at once.
TEST_F(YoredbTest, BuildIntoADeviceOrFifoWritesItInPlace) {
  const std::string source = "01-01 1801 First\n";
  write_bytes(at("h.txt"), source);
  const std::string database = compile_history_source(source).database;
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);

  RunResult no_reader = yoredb({"build", at("h.txt"), at("fifo")});
  EXPECT_EQ(no_reader.status, 1);
  EXPECT_EQ(no_reader.err, at("fifo") + ": cannot write: No such device or address\n");

  const int reader = ::open(at("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  RunResult r = yoredb({"build", at("h.txt"), at("fifo")});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string got(database.size() + 1, '\0');
  got.resize(static_cast<std::size_t>(std::max<ssize_t>(::read(reader, got.data(), got.size()), 0)));
  ::close(reader);
  EXPECT_TRUE(got == database);
  EXPECT_TRUE(std::filesystem::is_fifo(at("fifo")));

  // A descriptor's link to a pipe is written through.
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  r = yoredb({"build", at("h.txt"), "/proc/self/fd/" + std::to_string(pipe_fds[1])});
  EXPECT_EQ(r.status, 0) << r.err;
  ::close(pipe_fds[1]);
  got.assign(database.size() + 1, '\0');
  got.resize(static_cast<std::size_t>(std::max<ssize_t>(::read(pipe_fds[0], got.data(), got.size()), 0)));
  ::close(pipe_fds[0]);
  EXPECT_TRUE(got == database);

  if (::geteuid() == 0) {
    // The system's null device, made in the test's own folder.
    ASSERT_EQ(::mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    EXPECT_EQ(yoredb({"build", at("h.txt"), at("null")}).status, 0);
    EXPECT_TRUE(std::filesystem::is_character_file(at("null")));
  }
}

// A file-size limit (ulimit -f in a shell or a cron job) makes the write
// fail like any other: reported, the old database whole, nothing left beside it.
TEST_F(YoredbTest, FileSizeLimitIsAFailedWriteThatKeepsTheOldDatabase) {
  ProgramOptions options;
  options.cwd = dir_.path();
  options.env = {"ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
  write_bytes(at("h.txt"), "01-01 1801 First\n");
  write_bytes(at("YOREGEN.DBF"), "the old database");
  options.max_file_size = 10000;  // below the database's 28548 bytes
  ProgramResult r = run_program({YOREDB_BINARY, "build", "h.txt", "YOREGEN.DBF"}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "YOREGEN.DBF: cannot write: File too large\n");
  EXPECT_EQ(slurp(at("YOREGEN.DBF")), "the old database");
  EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"YOREGEN.DBF", "h.txt"}));
}

// As a user other than root, who writes it anyway: a database made read-only
// is not built over, though its folder would take a new file.
TEST_F(YoredbTest, ReadOnlyDatabaseIsNotBuiltOver) {
  YY_SKIP_UNLESS_ROOT();
  write_bytes(at("h.txt"), "01-01 1801 First\n");
  write_bytes(at("OUT.DBF"), "old database");
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  ASSERT_EQ(::chown(at("OUT.DBF").c_str(), kOtherUser, kOtherGroup), 0);
  ASSERT_EQ(::chmod(at("OUT.DBF").c_str(), 0444), 0);
  const int status = run_as_other_user([this] {
    RunResult r = yoredb({"build", at("h.txt"), at("OUT.DBF")});
    return r.status == 1 && r.err == at("OUT.DBF") + ": cannot write: Permission denied\n" ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(slurp(at("OUT.DBF")), "old database");
  EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"OUT.DBF", "h.txt"}));
}

}  // namespace
}  // namespace yy
