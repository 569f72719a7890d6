// The real yoregen killed at many moments of a run, run many times at once,
// and run on hostile targets (devices, FIFOs, held locks, long names): a
// display file holds its old contents or the complete new ones, never
// anything between, no run's screen is lost and no temporary file stays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "formats/config_record.h"
#include "formats/display_layout.h"
#include "tests/display_oracle.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
#include "tests/other_user.h"
#include "tests/program_command.h"
#include "tests/run_program.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

using enum PlacementMode;
using enum ScreenStyle;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Several MiB of display text; `with_mark` puts a SAUCE-style tail after it.
std::string big_display_file(bool with_mark) {
  std::string s;
  while (s.size() < (4u << 20)) s += "Old bulletin text, kept across runs.\r\n";
  if (with_mark) s += "\x1ASAUCE00" + std::string(121, ' ');
  return s;
}

class YoregenFaultTest : public ::testing::Test {
 protected:
  YoregenFaultTest() {
    program_ = at("yoregen");
    fs::copy_file(YOREGEN_BINARY, program_);
    write_bytes(at("YOREGEN.DBF"), full_database());
  }
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }

  void configure(PlacementMode mode, const std::string& ansi = "OUT.ANS", const std::string& ascii = "OUT.ASC") {
    configrecord c = default_config();
    set_field_text(c.ansi_path, ansi);
    set_field_text(c.ascii_path, ascii);
    c.quote_location = mode;
    ConfigBytes raw = encode_config(c);
    write_bytes(at("RUN.CFG"), std::string(raw.begin(), raw.end()));
  }

  // Starts the program in the test folder, its output thrown away; as
  // `user` when given.
  pid_t start(std::optional<uid_t> user = std::nullopt) {
    const std::vector<std::string> command = program_command({program_, "RUN.CFG"});
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);  // or the child writes the parent's buffered output again
    pid_t pid = ::fork();
    if (pid == 0) {
      if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0)) ::_exit(125);
      if (::chdir(dir_.path().c_str()) != 0) ::_exit(126);
      std::freopen("/dev/null", "w", stdout);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  }

  static int finish(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  // Runs the program to its end with its output captured.
  ProgramResult run(std::vector<std::string> env = {}) {
    ProgramOptions options;
    options.cwd = dir_.path();
    options.env = std::move(env);
    options.time_limit = std::chrono::seconds(30);
    return run_program({program_, "RUN.CFG"}, options);
  }

  // The hidden names in `dir`: what a run leaves of its temporary files.
  static std::vector<std::string> hidden_files(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.front() == '.') names.push_back(name);
    }
    return names;
  }

  // Whole runs from `old` leave the new contents in the display files, and
  // `*run_time` is how long a run lasts: the longest of three, so that a
  // busy machine still spreads the kills over a whole run.
  void time_whole_runs(const std::string& old, Clock::duration* run_time) {
    for (int i = 0; i < 3; ++i) {
      write_bytes(at("OUT.ANS"), old);
      write_bytes(at("OUT.ASC"), old);
      auto t0 = Clock::now();
      ASSERT_EQ(finish(start()), 0);
      *run_time = std::max(*run_time, Clock::now() - t0);
    }
  }

  TempDir dir_;
  std::string program_;
};

TEST_F(YoregenFaultTest, KilledRunLeavesOldOrCompleteNewContents) {
  constexpr int kKills = 120;
  for (PlacementMode mode : {kAppend, kInsert}) {
    for (bool with_mark : {false, true}) {
      const std::string old = big_display_file(with_mark);
      configure(mode);
      Clock::duration run_time{};
      ASSERT_NO_FATAL_FAILURE(time_whole_runs(old, &run_time));
      const std::string new_ansi = slurp(at("OUT.ANS"));
      const std::string new_ascii = slurp(at("OUT.ASC"));
      ASSERT_NE(new_ansi, old);

      int old_seen = 0, new_seen = 0;
      for (int i = 0; i < kKills; ++i) {
        write_bytes(at("OUT.ANS"), old);
        write_bytes(at("OUT.ASC"), old);
        pid_t pid = start();
        // Kill points spread evenly from the start to past the end of a run.
        std::this_thread::sleep_for(run_time * i / (kKills - 20));
        ::kill(pid, SIGKILL);
        finish(pid);
        std::string ansi = slurp(at("OUT.ANS"));
        std::string ascii = slurp(at("OUT.ASC"));
        ASSERT_TRUE(ansi == old || ansi == new_ansi) << "kill " << i << " mode " << int(mode);
        ASSERT_TRUE(ascii == old || ascii == new_ascii) << "kill " << i << " mode " << int(mode);
        (ansi == old ? old_seen : new_seen)++;
      }
      // The earliest kills land before the file changed. How many land after
      // it depends on the machine's load, so it is reported, not required.
      EXPECT_GT(old_seen, 0) << int(mode) << with_mark;
      // What the killed runs left is removed by the next whole run.
      ASSERT_EQ(finish(start()), 0);
      EXPECT_EQ(hidden_files(dir_.path()), std::vector<std::string>{}) << int(mode) << with_mark;
      std::printf("mode %d%s: %d kills left the old file, %d the new one\n", static_cast<int>(mode),
                  with_mark ? " with a mark" : "", old_seen, new_seen);
    }
  }
}

TEST_F(YoregenFaultTest, RunsStartedAtOnceKeepEveryScreenWhole) {
  constexpr int kRuns = 8;
  struct Case {
    PlacementMode mode;
    bool with_mark;
  } cases[] = {{kAppend, false}, {kAppend, true}, {kInsert, false}, {kInsert, true}};
  for (const Case& c : cases) {
    const std::string old = big_display_file(c.with_mark).substr(0, 200000) + (c.with_mark ? "\x1A tail" : "");
    configure(c.mode);
    // The screen of one run, on an empty file.
    fs::remove(at("OUT.ANS"));
    fs::remove(at("OUT.ASC"));
    ASSERT_EQ(finish(start()), 0);
    const std::string screen = slurp(at("OUT.ANS"));
    const std::string ascii_screen = slurp(at("OUT.ASC"));

    write_bytes(at("OUT.ANS"), old);
    write_bytes(at("OUT.ASC"), old);
    std::vector<pid_t> pids;
    for (int i = 0; i < kRuns; ++i) pids.push_back(start());
    for (pid_t pid : pids) EXPECT_EQ(finish(pid), 0);

    std::string ansi = old, ascii = old;
    for (int i = 0; i < kRuns; ++i) {
      ansi = compose_display(c.mode, ansi, screen);
      ascii = compose_display(c.mode, ascii, ascii_screen);
    }
    EXPECT_TRUE(slurp(at("OUT.ANS")) == ansi) << "mode " << int(c.mode) << " mark " << c.with_mark;
    EXPECT_TRUE(slurp(at("OUT.ASC")) == ascii) << "mode " << int(c.mode) << " mark " << c.with_mark;
  }
}

// SIGTERM, SIGINT or SIGHUP at any moment of a run: the display file is
// old or new, and the run's temporary files are gone.
TEST_F(YoregenFaultTest, EndingSignalsLeaveNoTemporaryFile) {
  constexpr int kSignalsSent = 40;
  const std::string old = big_display_file(true);
  for (PlacementMode mode : {kAppend, kInsert}) {
    configure(mode);
    Clock::duration run_time{};
    ASSERT_NO_FATAL_FAILURE(time_whole_runs(old, &run_time));
    const std::string new_ansi = slurp(at("OUT.ANS"));
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      for (int i = 0; i < kSignalsSent; ++i) {
        write_bytes(at("OUT.ANS"), old);
        write_bytes(at("OUT.ASC"), old);
        pid_t pid = start();
        std::this_thread::sleep_for(run_time * i / kSignalsSent);
        ::kill(pid, sig);
        const int status = finish(pid);
        EXPECT_TRUE(WIFEXITED(status) || (WIFSIGNALED(status) && WTERMSIG(status) == sig)) << status;
        const std::string ansi = slurp(at("OUT.ANS"));
        ASSERT_TRUE(ansi == old || ansi == new_ansi) << "signal " << sig << " at " << i;
        ASSERT_EQ(hidden_files(dir_.path()), std::vector<std::string>{}) << "signal " << sig << " at " << i;
      }
    }
  }
}

// INSERT in a folder that takes no temporary file, killed at any moment:
// the display file is old or new, or else kzswap.tmp holds the whole old
// contents, flushed before the first old byte moved.
TEST_F(YoregenFaultTest, KilledInsertInPlaceLeavesTheWayBack) {
  constexpr int kKills = 60;
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  fs::create_directory(at("ro"));
  const std::string old = big_display_file(true);
  configure(kInsert, "ro/OUT.ANS", "ro/OUT.ASC");
  // Root ignores folder permissions: the run is another user's then.
  std::optional<uid_t> user;
  if (running_as_root()) user = kOtherUser;
  auto reset = [&] {
    ASSERT_EQ(::chmod(at("ro").c_str(), 0755), 0);
    write_bytes(at("ro/OUT.ANS"), old);
    write_bytes(at("ro/OUT.ASC"), old);
    ASSERT_EQ(::chmod(at("ro/OUT.ANS").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(at("ro/OUT.ASC").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(at("ro").c_str(), 0555), 0);
    fs::remove(at("kzswap.tmp"));
    fs::remove(at("kzswap.tmp.unfinished"));  // a kill after the move, before the mark went
  };
  reset();
  auto t0 = Clock::now();
  ASSERT_EQ(finish(start(user)), 0);
  const Clock::duration run_time = Clock::now() - t0;
  const std::string new_ansi = slurp(at("ro/OUT.ANS"));
  ASSERT_NE(new_ansi, old);
  int damaged = 0;
  for (int i = 0; i < kKills; ++i) {
    reset();
    pid_t pid = start(user);
    std::this_thread::sleep_for(run_time * i / (kKills - 10));
    ::kill(pid, SIGKILL);
    finish(pid);
    const std::string ansi = slurp(at("ro/OUT.ANS"));
    if (ansi == old || ansi == new_ansi) continue;
    ++damaged;
    ASSERT_TRUE(slurp(at("kzswap.tmp")) == old) << "kill " << i << ": a damaged file and no way back";
    // The next run notices, touches neither file nor copy, and says so.
    EXPECT_EQ(WEXITSTATUS(finish(start(user))), 1) << "kill " << i;
    EXPECT_TRUE(slurp(at("ro/OUT.ANS")) == ansi) << "kill " << i;
    EXPECT_TRUE(slurp(at("kzswap.tmp")) == old) << "kill " << i;
    fs::remove(at("kzswap.tmp.unfinished"));
  }
  ASSERT_EQ(::chmod(at("ro").c_str(), 0755), 0);
  std::printf("%d of %d kills left a half-moved file, each with its copy in kzswap.tmp\n", damaged, kKills);
}

// Another run holding the folder's lock ends this one after the wait that
// the run's environment sets, with the file untouched.
TEST_F(YoregenFaultTest, HeldLockEndsTheRunAfterTheWait) {
  configure(kCreate);
  write_bytes(at("OUT.ANS"), "old");
  const int holder = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  ProgramResult r = run({"YOREGEN_LOCK_WAIT_SECONDS=0.2"});
  ::close(holder);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("ERROR Folder . stayed locked by another run; nothing written\n"), std::string::npos) << r.out;
  EXPECT_EQ(slurp(at("OUT.ANS")), "old");
}

// Devices, FIFOs and a descriptor's link to the program's own output are
// written in place in every mode; a FIFO that nothing reads fails at once.
TEST_F(YoregenFaultTest, SpecialTargetsAreWrittenInPlace) {
  ASSERT_EQ(::mkfifo(at("FIFO").c_str(), 0644), 0);
  if (running_as_root()) {
    ASSERT_EQ(::mknod(at("NULL").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    configure(mode, "FIFO", "OUT.ASC");
    ProgramResult r = run();
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("ERROR Could not create FIFO\n"), std::string::npos) << r.out;

    configure(mode, "/proc/self/fd/1", "OUT.ASC");
    fs::remove(at("OUT.ASC"));
    r = run();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\x1b[2J"), std::string::npos) << "the screen went to the program's output";

    if (running_as_root()) {
      configure(mode, "NULL", "OUT.ASC");
      EXPECT_EQ(run().status, 0);
      EXPECT_TRUE(fs::is_character_file(at("NULL")));
    }
  }
  EXPECT_TRUE(fs::is_fifo(at("FIFO")));
  EXPECT_EQ(hidden_files(dir_.path()), std::vector<std::string>{});
}

// A FIFO that nothing writes, standing where the run reads its
// configuration or its database, is refused at once instead of waited for.
TEST_F(YoregenFaultTest, NoReadWaitsForAFifo) {
  // clang-format off
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {{"RUN.CFG", "FATAL ERROR! Could not locate configuration file!"},
               {"YOREGEN.DBF", "ERROR Could not open"}};
  for (const Case& c : cases) {
    configure(kCreate);
    write_bytes(at("YOREGEN.DBF"), full_database());
    fs::remove(at(c.file));
    ASSERT_EQ(::mkfifo(at(c.file).c_str(), 0644), 0);
    ProgramResult r = run();
    EXPECT_FALSE(r.timed_out) << c.file;
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    fs::remove(at(c.file));
  }
}

// Runs started at once into a drop folder (mode 0733: others may make files
// there but not list it) take turns all the same, through the folder's
// lock file: every run's screen is in both files.
TEST_F(YoregenFaultTest, RunsIntoADropFolderTakeTurns) {
  YY_SKIP_UNLESS_ROOT();
  constexpr int kRuns = 30;
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  fs::create_directory(at("drop"));
  configure(kInsert, "drop/OUT.ANS", "drop/OUT.ASC");
  auto reset = [&](const std::string& text) {
    for (const char* name : {"drop/OUT.ANS", "drop/OUT.ASC"}) {
      write_bytes(at(name), text);
      ASSERT_EQ(::chmod(at(name).c_str(), 0666), 0);
    }
    fs::remove(at("kzswap.tmp"));
  };
  // clang-format on
  ASSERT_EQ(::chmod(at("drop").c_str(), 0755), 0);
  reset("");
  ASSERT_EQ(finish(start(kOtherUser)), 0);
  const std::string screen = slurp(at("drop/OUT.ANS"));
  const std::string ascii_screen = slurp(at("drop/OUT.ASC"));
  const std::string old = "old text\r\n";
  reset(old);
  fs::remove(at("drop/YOREGEN.LCK"));
  ASSERT_EQ(::chmod(at("drop").c_str(), 0733), 0);
  std::vector<pid_t> pids;
  for (int i = 0; i < kRuns; ++i) pids.push_back(start(kOtherUser));
  for (pid_t pid : pids) EXPECT_EQ(finish(pid), 0);
  ASSERT_EQ(::chmod(at("drop").c_str(), 0755), 0);
  std::string ansi = old, ascii = old;
  for (int i = 0; i < kRuns; ++i) {
    ansi = compose_display(kInsert, ansi, screen);
    ascii = compose_display(kInsert, ascii, ascii_screen);
  }
  EXPECT_TRUE(slurp(at("drop/OUT.ANS")) == ansi) << "a screen was lost";
  EXPECT_TRUE(slurp(at("drop/OUT.ASC")) == ascii) << "a screen was lost";
  EXPECT_TRUE(fs::is_regular_file(at("drop/YOREGEN.LCK")));
}

// The longest legal name (reached through a link, as the configuration's
// paths are shorter) is replaced like any other, never written in place.
TEST_F(YoregenFaultTest, LongestNamesAreReplaced) {
  const std::string name(255, 'L');
  const std::string old = "old text\x1ASAUCE00" + std::string(121, ' ');
  ASSERT_EQ(::symlink(name.c_str(), at("LINK").c_str()), 0);
  configure(kCreate, "LINK", "OUT.ASC");
  ASSERT_EQ(run().status, 0);
  const std::string screen = slurp(at(name));
  for (PlacementMode mode : {kCreate, kAppend, kInsert}) {
    configure(mode, "LINK", "OUT.ASC");
    write_bytes(at(name), old);
    struct stat before {};
    ::stat(at(name).c_str(), &before);
    ProgramResult r = run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    struct stat after {};
    ::stat(at(name).c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino) << int(mode);
    EXPECT_TRUE(slurp(at(name)) == compose_display(mode, old, screen)) << int(mode);
  }
  EXPECT_EQ(hidden_files(dir_.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace yy
