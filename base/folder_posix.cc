#include "base/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <deque>
#include <utility>

#include "base/file_system.h"
#include "base/stat_info_posix.h"
#include "base/system_call_seam_posix.h"

namespace yy {

// An open descriptor of a folder, made with O_PATH: it needs no right to
// read the folder, only to pass through it.
struct Folder::Handle {
  explicit Handle(int d) : fd(d) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (fd >= 0) ::close(fd);
  }
  // The descriptor, no longer closed by this handle.
  int release() { return std::exchange(fd, -1); }
  int fd;
  // The file system's longest name in the folder, once asked; 0 before.
  mutable std::atomic<std::size_t> name_limit{0};
};

namespace {

using Code = Status::Code;

// Links followed for one path, as the kernel counts them: far more than a
// real path needs, and a bound on the work that a maze of planted links
// can cause.
constexpr int kMaxLinks = 40;

int open_path(int dir, const char* name, int flags) {
  int fd;
  do {
    fd = ::openat(dir, name, flags | O_PATH | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The kernel's rule for following a link owned by `link_owner` in the
// folder `dir`, applied whatever fs.protected_symlinks says.
bool kernel_would_follow(int dir, uid_t link_owner) {
  if (link_owner == ::geteuid()) return true;
  struct stat folder;
  if (::fstat(dir, &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || folder.st_uid == link_owner;
}

bool in_proc(int dir) {
  struct statfs fs;
  return ::fstatfs(dir, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The parts of `path`, in order; a path ending in a separator ends in ".",
// so that what it names must be a folder.
void split_into(const std::string& path, std::deque<std::string>* parts) {
  std::deque<std::string> mine;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    if (slash > at) mine.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  if (!path.empty() && path.back() == '/') mine.push_back(".");
  parts->insert(parts->begin(), mine.begin(), mine.end());
}

std::string joined(const std::string& shown, const std::string& part) {
  if (shown.empty()) return part;
  if (shown == "/") return "/" + part;
  return shown + "/" + part;
}

Status read_link(int link, const std::string& shown, std::string* text) {
  std::string buf(4096, '\0');
  const ssize_t n = ::readlinkat(link, "", buf.data(), buf.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) {
    return Status::from_errno(Code::kCannotOpen, "read the link " + shown, n < 0 ? errno : ENAMETOOLONG);
  }
  text->assign(buf.data(), static_cast<std::size_t>(n));
  return Status();
}

}  // namespace

Status find_place(const std::string& path, Place* out, bool follow_last) {
  return PlaceFinder().find(path, out, follow_last);
}

Status PlaceFinder::find(const std::string& path, Place* out, bool follow_last, FileInfo* found_info) {
  if (path.empty()) return Status::error(Code::kCannotOpen, "no file has an empty name");
  std::deque<std::string> parts;
  split_into(path, &parts);
  // The walk starts from the current folder or the root, each opened once
  // for all the paths this finder is given.
  auto start = [&](bool from_root, std::shared_ptr<const Folder::Handle>* held) -> Status {
    std::shared_ptr<const Folder::Handle>& kept = from_root ? root_ : current_;
    if (!kept) {
      const int fd = open_path(AT_FDCWD, from_root ? "/" : ".", O_DIRECTORY);
      if (fd < 0)
        return Status::from_errno(Code::kCannotOpen, std::string("open folder ") + (from_root ? "/" : "."), errno);
      kept = std::make_shared<Folder::Handle>(fd);
    }
    *held = kept;
    return Status();
  };
  const bool absolute = path.front() == '/';
  std::shared_ptr<const Folder::Handle> held;
  if (Status s = start(absolute, &held); !s.ok()) return s;
  int dir = held->fd;
  std::string shown = absolute ? "/" : "";
  auto enter = [&](int fd, const std::string& as) {
    held = std::make_shared<Folder::Handle>(fd);
    dir = fd;
    shown = as;
  };
  // `seen`, when known, is what stands at the place as the walk saw it.
  auto found = [&](const std::string& name, bool through_kernel, const FileInfo* seen) {
    out->folder.handle_ = held;
    out->folder.path_ = shown.empty() ? "." : shown;
    out->name = name;
    out->through_kernel = through_kernel;
    if (found_info != nullptr) *found_info = seen != nullptr ? *seen : out->info();
    return Status();
  };
  const FileInfo nothing;
  int links = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.front());
    parts.pop_front();
    const bool last = parts.empty();
    if (!last && part == ".") continue;
    if (last && (part == "." || part == "..")) return found(part, false, nullptr);  // a folder's own name
    if (last && !follow_last) return found(part, false, nullptr);
    if (part == "..") {
      const int up = open_path(dir, "..", O_DIRECTORY);
      if (up < 0) return Status::from_errno(Code::kCannotOpen, "open folder " + joined(shown, ".."), errno);
      enter(up, joined(shown, ".."));
      continue;
    }
    if (last) {
      // What stands at the last part is looked at by its name first: a file,
      // or nothing, is the place. Only a link is opened, to be read through
      // its own descriptor.
      struct stat st;
      if (::fstatat(dir, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int err = errno;
        if (err == ENOENT) return found(part, false, &nothing);  // a new file in this folder
        return Status::from_errno(Code::kCannotOpen, "open " + joined(shown, part), err).context("find " + path);
      }
      if (!S_ISLNK(st.st_mode)) {
        const FileInfo seen = info_of(st);
        return found(part, false, &seen);
      }
    }
    const int fd = open_path(dir, part.c_str(), O_NOFOLLOW);
    if (fd < 0) {
      const int err = errno;
      if (err == ENOENT && last) return found(part, false, &nothing);  // gone since the look
      return Status::from_errno(err == ENOENT ? Code::kNotFound : Code::kCannotOpen, "open " + joined(shown, part), err)
          .context("find " + path);
    }
    Folder::Handle entry(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) return Status::from_errno(Code::kCannotOpen, "stat " + joined(shown, part), errno);
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) {
        return Status::error(Code::kCannotOpen, "follow " + path + ": too many levels of symbolic links");
      }
      if (!kernel_would_follow(dir, st.st_uid)) {
        return Status::error(Code::kUnsafeLink,
                             "follow " + joined(shown, part) + ": a link of another user in a shared sticky folder");
      }
      if (in_proc(dir)) {
        // A descriptor's link names no path: only the kernel can follow it.
        if (last) return found(part, true, nullptr);
        const int through = open_path(dir, part.c_str(), O_DIRECTORY);
        if (through < 0) return Status::from_errno(Code::kCannotOpen, "open folder " + joined(shown, part), errno);
        enter(through, joined(shown, part));
        continue;
      }
      std::string text;
      if (Status s = read_link(fd, joined(shown, part), &text); !s.ok()) return s;
      split_into(text, &parts);
      if (text.front() == '/') {
        std::shared_ptr<const Folder::Handle> root;
        if (Status s = start(true, &root); !s.ok()) return s;
        held = root;
        dir = root->fd;
        shown = "/";
      }
      continue;
    }
    if (last) {
      // No longer a link: something was put in its place since the look.
      const FileInfo seen = info_of(st);
      return found(part, false, &seen);
    }
    if (!S_ISDIR(st.st_mode)) {
      return Status::error(Code::kCannotOpen, "open " + joined(shown, part) + ": Not a directory");
    }
    // The folder's descriptor is kept as the one the walk goes on from.
    enter(entry.release(), joined(shown, part));
  }
  return found(".", false, nullptr);  // "/" alone
}

Status Folder::open(const std::string& path, Folder* out) {
  Place place;
  if (Status s = find_place(path, &place); !s.ok()) return s;
  if (place.name == ".") {
    *out = place.folder;
    return Status();
  }
  const int fd =
      open_path(place.folder.handle_->fd, place.name.c_str(), O_DIRECTORY | (place.through_kernel ? 0 : O_NOFOLLOW));
  if (fd < 0)
    return Status::from_errno(errno == ENOENT ? Code::kNotFound : Code::kCannotOpen, "open folder " + path, errno);
  out->handle_ = std::make_shared<Handle>(fd);
  out->path_ = place.path();
  return Status();
}

std::string Folder::path_of(const std::string& name) const {
  if (path_ == "." && name != "." && name != "..") return name;
  return joined(path_, name);
}

FileInfo Folder::info() const {
  struct stat st;
  if (!handle_ || ::fstat(handle_->fd, &st) != 0) return FileInfo{};
  return info_of(st);
}

FileInfo Folder::entry_info(const std::string& name) const {
  struct stat st;
  if (!handle_ || ::fstatat(handle_->fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return FileInfo{};
  return info_of(st);
}

Status Folder::open_file(const std::string& name, File::Mode mode, File* out) const {
  return File::open_in(handle_->fd, name, path_of(name), mode, /*follow=*/false, out);
}

Status Folder::rename(const std::string& from, const Folder& to_folder, const std::string& to) const {
  if (system_call_seam().renameat(handle_->fd, from.c_str(), to_folder.handle_->fd, to.c_str()) == 0) return Status();
  return Status::from_errno(Code::kCannotWrite, "rename " + path_of(from) + " to " + to_folder.path_of(to), errno);
}

Status Folder::link(const std::string& existing, const Folder& to_folder, const std::string& new_name) const {
  if (::linkat(handle_->fd, existing.c_str(), to_folder.handle_->fd, new_name.c_str(), 0) == 0) return Status();
  const int err = errno;
  return Status::from_errno(err == EEXIST ? Code::kBusy : Code::kCannotWrite, "link " + to_folder.path_of(new_name),
                            err);
}

Status Folder::remove(const std::string& name) const {
  if (::unlinkat(handle_->fd, name.c_str(), 0) == 0) return Status();
  return Status::from_errno(Code::kCannotWrite, "remove " + path_of(name), errno);
}

Status Folder::list(std::vector<std::string>* names) const {
  names->clear();
  const int fd = ::openat(handle_->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::from_errno(Code::kCannotRead, "open folder " + path_, errno);
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    const int err = errno;
    ::close(fd);
    return Status::from_errno(Code::kCannotRead, "open folder " + path_, err);
  }
  errno = 0;
  while (const struct dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
    errno = 0;
  }
  const int err = errno;
  ::closedir(listing);
  if (err != 0) return Status::from_errno(Code::kCannotRead, "read folder " + path_, err);
  return Status();
}

Status Folder::sync() const {
  const int fd = ::openat(handle_->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // A folder that may be written but not read (mode 0733) has no
    // descriptor that can be flushed.
    if (errno == EACCES) return Status();
    return Status::from_errno(Code::kCannotWrite, "flush folder " + path_, errno);
  }
  const int rc = system_call_seam().fsync(fd);
  const int err = errno;
  ::close(fd);
  if (rc != 0) return Status::from_errno(Code::kCannotWrite, "flush folder " + path_, err);
  return Status();
}

bool Folder::allows_replacing(const std::string& name) const {
  const FileInfo folder = info();
  if (!folder.exists || !(folder.mode & S_ISVTX)) return true;
  const FileInfo file = entry_info(name);
  if (!file.exists) return true;  // a new name: nothing to replace
  const uid_t self = ::geteuid();
  return self == 0 || self == file.owner || self == folder.owner;
}

bool Folder::same_folder(const Folder& other) const { return shares_handle(other) || info().same_file(other.info()); }

std::size_t Folder::name_limit() const {
  constexpr long kCommonLimit = 255;
  if (!handle_) return kCommonLimit;
  if (const std::size_t known = handle_->name_limit.load(std::memory_order_relaxed); known != 0) return known;
  const long limit = ::fpathconf(handle_->fd, _PC_NAME_MAX);
  const auto asked = static_cast<std::size_t>(limit > 0 && limit < kCommonLimit ? limit : kCommonLimit);
  handle_->name_limit.store(asked, std::memory_order_relaxed);
  return asked;
}

FileInfo Place::info() const {
  if (!through_kernel) return folder.entry_info(name);
  struct stat st;
  if (::fstatat(folder.handle()->fd, name.c_str(), &st, 0) != 0) return FileInfo{};
  return info_of(st);
}

Status Place::open(File::Mode mode, File* out) const {
  return File::open_in(folder.handle()->fd, name, path(), mode, /*follow=*/through_kernel, out);
}

}  // namespace yy
