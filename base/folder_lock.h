// An advisory lock on a folder that serialises the generator runs placing
// screens in it, so that runs started at once (several BBS nodes) never lose
// each other's screens. Readers take no lock and are never blocked.
#ifndef YY_BASE_FOLDER_LOCK_H_
#define YY_BASE_FOLDER_LOCK_H_

#include <chrono>
#include <string>

#include "base/file.h"
#include "base/status.h"

namespace yy {

class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Closing the folder releases the lock.
  ~FolderLock() = default;

  // Waits up to `wait` for the exclusive lock on the folder `dir`; kBusy,
  // about the folder, when another process still holds it then. A folder
  // that cannot be opened or locked otherwise is worked on without the lock.
  Status lock(const std::string& dir, std::chrono::milliseconds wait);

  bool held() const { return held_; }

 private:
  File folder_;
  bool held_ = false;
};

}  // namespace yy

#endif  // YY_BASE_FOLDER_LOCK_H_
