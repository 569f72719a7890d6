#include "terminal/std_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace yy {
namespace {

// Drives a console through the generator's whole repertoire and returns the
// bytes that reached the other end of `write_fd`/`read_fd`.
std::string exercise(int write_fd, int read_fd, const char* term) {
  std::FILE* out = ::fdopen(write_fd, "w");
  {
    StdConsole con(out, term);
    con.clrscr();
    con.printf("%s %d\n", "text", 42);
    con.sound(300);
    con.delay(1);
    con.nosound();
  }
  std::fclose(out);
  std::string got;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(read_fd, buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
  ::close(read_fd);
  return got;
}

TEST(StdConsoleTest, RedirectedOutputHoldsOnlyTheText) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_EQ(exercise(fds[1], fds[0], "xterm"), "text 42\n");
}

TEST(StdConsoleTest, TerminalGetsClearAndBell) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::string got = exercise(slave, master, "xterm");
  EXPECT_EQ(got.find("\x1b[H\x1b[2J"), 0u) << got;
  EXPECT_NE(got.find("text 42"), std::string::npos);
  EXPECT_NE(got.find('\a'), std::string::npos);
  EXPECT_EQ(got.find("\x1b[10;"), std::string::npos);  // pitch is for the Linux console only
}

TEST(StdConsoleTest, LinuxConsoleSetsPitchAndResetsIt) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::string got = exercise(slave, master, "linux");
  EXPECT_NE(got.find("\x1b[10;300]\x1b[11;1]\a"), std::string::npos) << got;
  EXPECT_NE(got.find("\x1b[10]\x1b[11]"), std::string::npos);
}

TEST(StdConsoleTest, UnknownTerminalNeverAborts) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::string got = exercise(slave, master, "no-such-terminal-type");
  EXPECT_NE(got.find("text 42"), std::string::npos);
}

}  // namespace
}  // namespace yy
