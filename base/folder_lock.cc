#include "base/folder_lock.h"

namespace yy {

FolderLock::FolderLock(const std::string& dir) {
  if (!File::Open(dir, File::Mode::kFolder, &folder_).ok()) return;
  held_ = folder_.LockExclusive().ok();
}

}  // namespace yy
