#include "base/folder_lock.h"

namespace yy {

Status FolderLock::Lock(const std::string& dir, std::chrono::milliseconds wait) {
  held_ = false;
  if (!File::Open(dir, File::Mode::kFolder, &folder_).ok()) return Status();
  Status s = folder_.LockExclusive(wait);
  held_ = s.ok();
  return s.code() == Status::Code::kBusy ? s.about(dir) : Status();
}

}  // namespace yy
