// A folder held open, and the names in it reached through it: every check
// and every use is made on what the folder holds at that moment, never on a
// path looked up again, so that no one can move another file under a name
// between the look and the use.
#ifndef YY_BASE_FOLDER_H_
#define YY_BASE_FOLDER_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/status.h"

namespace yy {

struct Place;

class Folder {
 public:
  Folder() = default;

  // Opens the folder `path`, its links followed by the rule of find_place.
  static Status open(const std::string& path, Folder* out);

  bool is_open() const { return handle_ != nullptr; }
  // The folder as the operator's path reached it, for messages ("." for the
  // current folder).
  const std::string& path() const { return path_; }
  // `name` inside the folder, for messages.
  std::string path_of(const std::string& name) const;

  // What the folder itself is.
  FileInfo info() const;
  // What stands at `name` in the folder: a link is described, not followed.
  FileInfo entry_info(const std::string& name) const;
  // Opens `name` in the folder as `mode` says; a link standing there is not
  // followed but fails (kCannotOpen), and nothing is made outside the folder.
  Status open_file(const std::string& name, File::Mode mode, File* out) const;
  // Renames `from` in this folder over `to` in the folder `to_folder`, in one step.
  Status rename(const std::string& from, const Folder& to_folder, const std::string& to) const;
  // A second name `new_name` in `to_folder` for the file `existing` in this
  // folder (not for a link standing there); kBusy when the name is taken.
  Status link(const std::string& existing, const Folder& to_folder, const std::string& new_name) const;
  // Removes the name `name`.
  Status remove(const std::string& name) const;
  // The names in the folder, "." and ".." left out.
  Status list(std::vector<std::string>* names) const;
  // Waits until the folder's names (a rename made in it) are on the disk. A
  // folder this process may not read cannot be flushed and is left as it is.
  Status sync() const;
  // True when this process may rename a new file over the entry `name`: a
  // sticky folder lets only the owner of a file or of the folder (and root)
  // replace it.
  bool allows_replacing(const std::string& name) const;
  // True when both are one folder.
  bool same_folder(const Folder& other) const;
  // True when both hold one open folder (one PlaceFinder found both): one
  // folder, known without asking the system.
  bool shares_handle(const Folder& other) const { return handle_ != nullptr && handle_ == other.handle_; }
  // The longest name of one entry in the folder: 255, or less where its
  // file system says so; asked once for each folder held open.
  std::size_t name_limit() const;

  // The system's handle of the folder, for the file layer alone.
  struct Handle;
  const Handle* handle() const { return handle_.get(); }

 private:
  friend class PlaceFinder;
  std::shared_ptr<const Handle> handle_;
  std::string path_;
};

// Where a write to a path lands: a folder held open and the last part of
// the path inside it.
struct Place {
  Folder folder;
  std::string name;
  // A link of the kernel's own (a descriptor's under /proc), which names no
  // path and only the kernel can follow: opened through it.
  bool through_kernel = false;

  // The place as a path, for messages.
  std::string path() const { return folder.path_of(name); }
  // What stands there now: a link is described, not followed.
  FileInfo info() const;
  // Opens what stands there as `mode` says; a link put there since the
  // place was found fails instead of being followed.
  Status open(File::Mode mode, File* out) const;
};

// The place a write to `path` lands in, its links followed one at a time from
// the folder reached so far; a dangling link gives the place it names. Fails
// with kUnsafeLink, whatever the machine's setting, on a link that the
// kernel's protection of shared folders refuses to follow: one in a sticky
// world-writable folder, owned neither by this process's user nor by the
// folder's owner, whether it is the last part of the path or a folder on the
// way; with kCannotOpen on a maze of links or a folder on the way that
// cannot be opened, and with kNotFound when a folder on the way is missing.
// Without `follow_last`, a link at the last part is the place itself, to be
// replaced rather than followed.
Status find_place(const std::string& path, Place* out, bool follow_last = true);

// Finds the places of several paths as find_place does, from the current
// folder and the root each opened once for all of them, so that the places
// in either share its held Folder.
class PlaceFinder {
 public:
  // find_place for `path`; `*found`, when given, gets what stood at the
  // place, as Place::info() describes it, when the walk reached it.
  Status find(const std::string& path, Place* out, bool follow_last = true, FileInfo* found = nullptr);

 private:
  std::shared_ptr<const Folder::Handle> current_, root_;
};

}  // namespace yy

#endif  // YY_BASE_FOLDER_H_
