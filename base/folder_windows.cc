// Folders on Windows, reached by their paths: Windows keeps an open file's
// name from being replaced or removed under it, and a link in a path is
// followed as the file is opened.
#include "base/folder.h"

#include <windows.h>

#include "base/file_system.h"
#include "base/windows_error.h"

namespace yy {

struct Folder::Handle {};

Status find_place(const std::string& path, Place* out, bool follow_last) {
  return PlaceFinder().find(path, out, follow_last);
}

// Windows folders are reached by their paths: nothing is held to share.
Status PlaceFinder::find(const std::string& path, Place* out, bool follow_last, FileInfo* found) {
  if (path.empty()) return Status::error(Status::Code::kCannotOpen, "no file has an empty name");
  std::string target = path;
  if (follow_last) {
    if (Status s = follow_links(path, &target); !s.ok()) return s;
  }
  // As on POSIX, a folder on the way must be there.
  const FileInfo folder = file_info(dir_name(target));
  if (!folder.exists || (!folder.directory && folder.regular)) {
    return windows_status(Status::Code::kNotFound, "open " + dir_name(target), ERROR_PATH_NOT_FOUND)
        .context("find " + path);
  }
  out->folder.handle_ = std::make_shared<Folder::Handle>();
  out->folder.path_ = dir_name(target);
  out->name = base_name(target);
  out->through_kernel = false;
  if (found != nullptr) *found = out->info();
  return Status();
}

Status Folder::open(const std::string& path, Folder* out) {
  out->handle_ = std::make_shared<Handle>();
  out->path_ = path;
  return Status();
}

std::string Folder::path_of(const std::string& name) const {
  if (path_ == "." && name != "." && name != "..") return name;
  return join_path(path_, name);
}

FileInfo Folder::info() const { return file_info(path_); }

FileInfo Folder::entry_info(const std::string& name) const { return link_info(path_of(name)); }

Status Folder::open_file(const std::string& name, File::Mode mode, File* out) const {
  return File::open(path_of(name), mode, out);
}

Status Folder::rename(const std::string& from, const Folder& to_folder, const std::string& to) const {
  return rename_file(path_of(from), to_folder.path_of(to));
}

Status Folder::link(const std::string& existing, const Folder& to_folder, const std::string& new_name) const {
  return make_hard_link(path_of(existing), to_folder.path_of(new_name));
}

Status Folder::remove(const std::string& name) const { return remove_file(path_of(name)); }

Status Folder::list(std::vector<std::string>* names) const { return list_folder(path_, names); }

Status Folder::sync() const {
  return Status();  // Windows has no call that flushes a folder's names
}

bool Folder::allows_replacing(const std::string&) const {
  return true;  // Windows folders have no sticky bit
}

std::size_t Folder::name_limit() const { return max_name_length(path_); }

bool Folder::same_folder(const Folder& other) const { return same_place(path_ + "\\x", other.path_ + "\\x"); }

FileInfo Place::info() const { return folder.entry_info(name); }

Status Place::open(File::Mode mode, File* out) const { return File::open_resolved(path(), mode, out); }

}  // namespace yy
