// The folder lock on Windows, which cannot lock a folder: a lock on the
// whole of a lock file in the folder, which stays there for the next run.
#include "base/folder_lock.h"

#include "base/windows_path.h"

namespace yy {
namespace {

constexpr char kLockFileName[] = "YOREGEN.LCK";

}  // namespace

FolderLock::FolderLock(const std::string& dir) {
  if (!File::Open(join_path(dir, kLockFileName), File::Mode::kWriteCreate, &folder_).ok()) return;
  held_ = folder_.LockExclusive().ok();
}

}  // namespace yy
