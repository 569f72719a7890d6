#include "base/windows_error.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace yy {

namespace {

// The system's own wording of `err`, in English where the system has it,
// on one line without its closing full stop, and the number after it:
// "The handle is invalid (Windows error 6)".
std::string system_wording(std::uint32_t err) {
  char number[48];
  std::snprintf(number, sizeof number, "Windows error %lu", static_cast<unsigned long>(err));
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
  char buf[512];
  DWORD n =
      ::FormatMessageA(flags, nullptr, err, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), buf, sizeof buf, nullptr);
  if (n == 0) n = ::FormatMessageA(flags, nullptr, err, 0, buf, sizeof buf, nullptr);
  std::string text(buf, n);
  // The wording ends in spaces or a line end, often after a full stop.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.')) {
    text.pop_back();
  }
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text.empty() ? number : text + " (" + number + ")";
}

}  // namespace

Status windows_status(Status::Code code, const std::string& what, std::uint32_t err) {
  const char* reason = nullptr;
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      reason = "No such file or directory";
      if (code == Status::Code::kCannotOpen || code == Status::Code::kCannotRead) code = Status::Code::kNotFound;
      break;
    case ERROR_ACCESS_DENIED: reason = "Permission denied"; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: reason = "The file is in use by another program"; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: reason = "File exists"; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: reason = "No space left on device"; break;
    case ERROR_WRITE_PROTECT: reason = "Read-only file system"; break;
    case ERROR_NOT_SAME_DEVICE: reason = "Invalid cross-device link"; break;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: reason = "Invalid file name"; break;
    default: break;
  }
  std::string text;
  if (reason != nullptr) {
    text = reason;
  } else {
    text = system_wording(err);
  }
  return Status::error(code, text).context(what);
}

}  // namespace yy
