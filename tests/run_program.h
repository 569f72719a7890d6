// Runs a built program as the operator would: in a folder of its own, with
// chosen arguments, environment additions and limits, its output captured.
#ifndef YY_TESTS_RUN_PROGRAM_H_
#define YY_TESTS_RUN_PROGRAM_H_

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace yy {

struct ProgramResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

struct ProgramOptions {
  std::string cwd = ".";
  std::vector<std::string> env;  // NAME=VALUE added to the environment
  long max_file_size = -1;       // RLIMIT_FSIZE, SIGXFSZ ignored; -1 for none
};

inline std::string drain(int fd) {
  std::string s;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return s;
}

inline ProgramResult run_program(const std::vector<std::string>& argv, const ProgramOptions& options = {}) {
  int out[2], err[2];
  ProgramResult result;
  if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, 0);
    if (::chdir(options.cwd.c_str()) != 0) ::_exit(126);
    for (const std::string& e : options.env) ::putenv(const_cast<char*>(e.c_str()));
    if (options.max_file_size >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit rl = {static_cast<rlim_t>(options.max_file_size), static_cast<rlim_t>(options.max_file_size)};
      ::setrlimit(RLIMIT_FSIZE, &rl);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // Standard error is small; read standard output first, then the rest.
  result.out = drain(out[0]);
  result.err = drain(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace yy

#endif  // YY_TESTS_RUN_PROGRAM_H_
