#include "base/windows_error.h"

#include <windows.h>

#include <cstdio>

namespace yy {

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
    case ERROR_ACCESS_DENIED:
      reason = "Permission denied";
      break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      reason = "The file is in use by another program";
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      reason = "File exists";
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      reason = "No space left on device";
      break;
    case ERROR_WRITE_PROTECT:
      reason = "Read-only file system";
      break;
    case ERROR_NOT_SAME_DEVICE:
      reason = "Invalid cross-device link";
      break;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      reason = "Invalid file name";
      break;
    default:
      break;
  }
  std::string text;
  if (reason != nullptr) {
    text = reason;
  } else {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Windows error %lu", static_cast<unsigned long>(err));
    text = buf;
  }
  return Status::error(code, text).context(what);
}

}  // namespace yy
