// Runs a built program as the operator would: in a folder of its own, with
// chosen arguments, environment additions and limits, its output captured.
#ifndef YY_TESTS_RUN_PROGRAM_H_
#define YY_TESTS_RUN_PROGRAM_H_

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/program_command.h"

namespace yy {

struct ProgramResult {
  int status = -1;         // exit status, or -1 when the program did not exit normally
  bool timed_out = false;  // killed after ProgramOptions::time_limit
  std::string out;         // standard output
  std::string err;         // standard error
};

struct ProgramOptions {
  std::string cwd = ".";
  std::vector<std::string> env;  // NAME=VALUE added to the environment
  // RLIMIT_FSIZE, as `ulimit -f` sets it, with SIGXFSZ at its default (the
  // program must ignore it itself); -1 for none.
  long max_file_size = -1;
  // A hung program is killed then, so that it fails its test instead of
  // holding up the whole run.
  std::chrono::seconds time_limit{120};
  // Standard output: captured, or one that takes nothing (then `out` stays
  // empty): a pipe whose reader is gone before the program starts (as in
  // `| true`), closed (`>&-`), or the always full /dev/full.
  enum class Output { kCaptured, kUnread, kClosed, kFull } output = Output::kCaptured;
};

// Reads both pipes to their ends, or until `deadline`, and closes them;
// false on timeout.
inline bool drain(int out_fd, int err_fd, std::string* out, std::string* err,
                  std::chrono::steady_clock::time_point deadline) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {out, err};
  int open_fds = (out_fd >= 0 ? 1 : 0) + (err_fd >= 0 ? 1 : 0);
  char buf[65536];
  auto close_all = [&] {
    for (pollfd& p : fds) {
      if (p.fd >= 0) ::close(p.fd);
    }
    return false;
  };
  while (open_fds > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return close_all();
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return close_all();
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  return true;
}

// Runs `argv`, a program found on the PATH or a built program given by its
// path (under the emulator when the programs are cross-built).
inline ProgramResult run_program(const std::vector<std::string>& argv, const ProgramOptions& options = {}) {
  const std::vector<std::string> command = program_command(argv);
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int out[2], err[2];
  ProgramResult result;
  if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
  using Output = ProgramOptions::Output;
  if (options.output != Output::kCaptured) {
    ::close(out[0]);
    out[0] = -1;
  }
  std::fflush(nullptr);  // or the child writes the parent's buffered output again
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (out[0] >= 0) ::close(out[0]);
    ::close(err[0]);
    int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, 0);
    if (options.output == Output::kFull) ::dup2(::open("/dev/full", O_WRONLY), 1);
    if (options.output == Output::kClosed) ::close(1);  // nothing is opened after this
    ::signal(SIGPIPE, SIG_DFL);                         // as a shell starts a program
    if (::chdir(options.cwd.c_str()) != 0) ::_exit(126);
    for (const std::string& e : options.env) ::putenv(const_cast<char*>(e.c_str()));
    if (options.max_file_size >= 0) {
      ::signal(SIGXFSZ, SIG_DFL);
      struct rlimit rl = {static_cast<rlim_t>(options.max_file_size), static_cast<rlim_t>(options.max_file_size)};
      ::setrlimit(RLIMIT_FSIZE, &rl);
    }
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (!drain(out[0], err[0], &result.out, &result.err, std::chrono::steady_clock::now() + options.time_limit)) {
    result.timed_out = true;
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace yy

#endif  // YY_TESTS_RUN_PROGRAM_H_
