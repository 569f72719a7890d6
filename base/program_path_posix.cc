#include "base/program_path.h"

#include <cstdlib>

#include "base/file_system.h"

namespace yy {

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
    if (is_executable(candidate)) {
      std::string resolved = real_path(candidate);
      if (!resolved.empty()) return resolved;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return arg;
}

}  // namespace yy
