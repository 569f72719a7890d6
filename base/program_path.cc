#include "base/program_path.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace yy {
namespace {

std::string real_path(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace

std::string own_program_path(const char* argv0) {
  std::string self = real_path("/proc/self/exe");
  if (!self.empty()) return self;
  std::string arg = argv0 != nullptr ? argv0 : "";
  if (arg.find('/') != std::string::npos) {
    std::string resolved = real_path(arg);
    return resolved.empty() ? arg : resolved;
  }
  // A bare name was found on the PATH.
  const char* path_env = std::getenv("PATH");
  std::string dirs = path_env != nullptr ? path_env : "";
  std::size_t start = 0;
  while (start <= dirs.size() && !arg.empty()) {
    std::size_t colon = dirs.find(':', start);
    std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + arg;
    if (::access(candidate.c_str(), X_OK) == 0) {
      std::string resolved = real_path(candidate);
      if (!resolved.empty()) return resolved;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return arg;
}

}  // namespace yy
