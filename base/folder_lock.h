// An advisory lock on a folder that serialises the generator runs placing
// screens in it, so that runs started at once (several BBS nodes) never lose
// each other's screens. Readers take no lock and are never blocked.
#ifndef YY_BASE_FOLDER_LOCK_H_
#define YY_BASE_FOLDER_LOCK_H_

#include <string>

#include "base/file.h"

namespace yy {

class FolderLock {
 public:
  // Waits for the exclusive lock on the folder `dir`. A folder that cannot be
  // opened or locked is worked on without the lock.
  explicit FolderLock(const std::string& dir);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Closing the folder releases the lock.
  ~FolderLock() = default;

  bool held() const { return held_; }

 private:
  File folder_;
  bool held_ = false;
};

}  // namespace yy

#endif  // YY_BASE_FOLDER_LOCK_H_
