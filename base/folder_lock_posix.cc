#include "base/folder_lock.h"

namespace yy {

Status FolderLock::lock(const std::string& dir, std::chrono::milliseconds wait) {
  held_ = false;
  if (!File::open(dir, File::Mode::kFolder, &folder_).ok()) return Status();
  Status s = folder_.lock_exclusive(wait);
  held_ = s.ok();
  return s.code() == Status::Code::kBusy ? s.about(dir) : Status();
}

}  // namespace yy
