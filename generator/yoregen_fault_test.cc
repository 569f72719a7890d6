// The real yoregen killed at many moments of a run, and run many times at
// once: a display file holds its old contents or the complete new ones,
// never anything between, and no run's screen is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "formats/display_layout.h"
#include "formats/config_record.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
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
  if (with_mark) s += "\x1A" "SAUCE00" + std::string(121, ' ');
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

  void configure(PlacementMode mode) {
    configrecord c = default_config();
    set_field_text(c.ansi_path, "OUT.ANS");
    set_field_text(c.ascii_path, "OUT.ASC");
    c.quote_location = mode;
    ConfigBytes raw = encode_config(c);
    write_bytes(at("RUN.CFG"), std::string(raw.begin(), raw.end()));
  }

  // Starts the program in the test folder, its output thrown away.
  pid_t start() {
    std::fflush(nullptr);  // or the child writes the parent's buffered output again
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir_.path().c_str()) != 0) ::_exit(126);
      std::freopen("/dev/null", "w", stdout);
      ::execl(program_.c_str(), program_.c_str(), "RUN.CFG", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }

  static int finish(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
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
      // Whole runs give the new contents and how long a run lasts; the
      // longest of three, so that a busy machine still spreads the kills.
      Clock::duration run_time{};
      for (int i = 0; i < 3; ++i) {
        write_bytes(at("OUT.ANS"), old);
        write_bytes(at("OUT.ASC"), old);
        auto t0 = Clock::now();
        ASSERT_EQ(finish(start()), 0);
        run_time = std::max(run_time, Clock::now() - t0);
      }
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

}  // namespace
}  // namespace yy
