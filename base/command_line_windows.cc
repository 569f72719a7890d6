// The arguments on Windows: the C library's own are in the ANSI code page,
// which is not the CP437 of the configuration's paths.
#include "base/command_line.h"

#include <windows.h>

// After windows.h, whose types it uses.
#include <shellapi.h>

#include "base/windows_path.h"

namespace yy {

std::vector<std::string> command_line(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(cp437_path(wide[i]));
  ::LocalFree(wide);
  return args;
}

}  // namespace yy
