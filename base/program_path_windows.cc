// Where the running program lies on Windows: the module's own file name.
#include "base/program_path.h"

#include <windows.h>

#include <vector>

#include "base/windows_path.h"

namespace yy {

std::string own_program_path(const char* argv0) {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return argv0 != nullptr ? argv0 : "";
    if (n < buf.size()) return cp437_path(std::wstring_view(buf.data(), n));
    buf.resize(buf.size() * 2);  // cut short: try a larger buffer
  }
}

}  // namespace yy
