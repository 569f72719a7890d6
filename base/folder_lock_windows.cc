// The folder lock on Windows, which cannot lock a folder: a lock on the
// whole of a lock file in the folder, which stays there for the next run.
#include "base/folder_lock.h"

#include "base/windows_path.h"

namespace yy {
namespace {

constexpr char kLockFileName[] = "YOREGEN.LCK";

}  // namespace

Status FolderLock::lock(const std::string& dir, std::chrono::milliseconds wait) {
  held_ = false;
  if (!File::open(join_path(dir, kLockFileName), File::Mode::kWriteCreate, &folder_).ok()) return Status();
  Status s = folder_.lock_exclusive(wait);
  if (s.code() == Status::Code::kBusy) {
    (void)folder_.close();
    return s.about(dir);
  }
  held_ = s.ok();
  return Status();
}

}  // namespace yy
