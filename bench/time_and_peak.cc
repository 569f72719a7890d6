// Runs one command with its output thrown away and prints its wall time and
// its peak resident memory, so that the benchmark scripts need nothing
// beyond coreutils and the build's own programs.
//
//   build/bench/time_and_peak COMMAND [ARG...]
//
// Prints "MICROSECONDS PEAK_KIB" on one line; the exit status is the
// command's (127 when it cannot be started, 128 + N when signal N ends it).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: time_and_peak COMMAND [ARG...]\n", stderr);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("time_and_peak: fork");
    return 127;
  }
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      close(null);
    }
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("time_and_peak: wait4");
      return 127;
    }
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Linux gives ru_maxrss in KiB.
  std::printf("%lld %ld\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()),
              usage.ru_maxrss);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}
