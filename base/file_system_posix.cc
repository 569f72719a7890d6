#include "base/file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "base/system_call_seam.h"

namespace yy {
namespace {

using Code = Status::Code;

FileInfo info_of(const struct stat& st) {
  FileInfo info;
  info.exists = true;
  info.regular = S_ISREG(st.st_mode);
  info.directory = S_ISDIR(st.st_mode);
  info.symlink = S_ISLNK(st.st_mode);
  info.size = static_cast<std::uint64_t>(st.st_size);
  info.mode = st.st_mode & 07777;
  info.owner = st.st_uid;
  info.group = st.st_gid;
  info.device = st.st_dev;
  info.inode = st.st_ino;
  info.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  info.links = static_cast<std::uint64_t>(st.st_nlink);
  return info;
}

// The kernel's rule for following the link `link` (described by `st`),
// applied whatever fs.protected_symlinks says.
bool kernel_would_follow(const std::string& link, const struct stat& st) {
  if (st.st_uid == ::geteuid()) return true;
  struct stat folder;
  if (::stat(dir_name(link).c_str(), &folder) != 0) return true;  // then nothing is reached through it either
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || folder.st_uid == st.st_uid;
}

// Links visited while one path is followed, the chains of folder links on
// the way counted each time they are walked: far more than a real path
// needs, and a bound on the work that a maze of planted links can cause.
constexpr int kMaxLinksVisited = 200;

Status unsafe_link(const std::string& link) {
  return Status::error(Code::kUnsafeLink, "follow " + link + ": a link of another user in a shared sticky folder");
}

Status follow_chain(const std::string& path, int* budget, std::string* target);

// Fails with kUnsafeLink where a folder on the way to the last part of
// `path` is reached through a link that kernel_would_follow refuses: a
// folder link on the way has its own chain, and its own folders on the
// way, held to the same rule, as the kernel walks them.
Status check_folders_on_the_way(const std::string& path, int* budget) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    struct stat st;
    if (prefix.empty() || ::lstat(prefix.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
    std::string ignored;
    if (Status s = follow_chain(prefix, budget, &ignored); !s.ok()) return s;
  }
  return Status();
}

Status follow_chain(const std::string& path, int* budget, std::string* target) {
  std::string current = path;
  // The same bound the kernel puts on a chain of links.
  for (int hops = 0; hops < 40; ++hops) {
    if (Status s = check_folders_on_the_way(current, budget); !s.ok()) return s;
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (--*budget < 0) return Status::error(Code::kCannotOpen, "follow " + path + ": too many levels of symbolic links");
    if (!kernel_would_follow(current, st)) return unsafe_link(current);
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) break;
    std::string link(buf.data(), static_cast<std::size_t>(n));
    std::string next = (link.front() == '/') ? link : dir_name(current) + "/" + link;
    struct stat through, named;
    if (::stat(current.c_str(), &through) == 0 && ::lstat(next.c_str(), &named) != 0) {
      // The kernel reaches a file that the link's text does not name as a
      // path ("pipe:[4711]"): only the kernel can follow it.
      break;
    }
    current = next;
  }
  *target = current;
  return Status();
}

}  // namespace

std::size_t max_name_length(const std::string& dir) {
  constexpr long kCommonLimit = 255;
  const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  return static_cast<std::size_t>(limit > 0 && limit < kCommonLimit ? limit : kCommonLimit);
}

std::string dir_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join_path(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool is_own_file(const FileInfo& info) { return info.owner == ::geteuid(); }

FileInfo file_info(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return FileInfo{};
  return info_of(st);
}

FileInfo link_info(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return FileInfo{};
  return info_of(st);
}

Status follow_links(const std::string& path, std::string* target) {
  int budget = kMaxLinksVisited;
  return follow_chain(path, &budget, target);
}

std::string real_path(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

bool is_writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

bool is_executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

Status make_hard_link(const std::string& existing, const std::string& new_path) {
  if (::link(existing.c_str(), new_path.c_str()) == 0) return Status();
  const int err = errno;
  return Status::from_errno(err == EEXIST ? Code::kBusy : Code::kCannotWrite, "link " + new_path, err);
}

Status rename_file(const std::string& from, const std::string& to) {
  if (system_call_seam().rename(from.c_str(), to.c_str()) == 0) return Status();
  return Status::from_errno(Code::kCannotWrite, "rename " + from + " to " + to, errno);
}

Status remove_file(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return Status();
  return Status::from_errno(Code::kCannotWrite, "remove " + path, errno);
}

Status list_folder(const std::string& dir, std::vector<std::string>* names) {
  names->clear();
  struct CloseFolder {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  std::unique_ptr<DIR, CloseFolder> folder(::opendir(dir.c_str()));
  if (!folder) return Status::from_errno(Code::kCannotRead, "open folder " + dir, errno);
  errno = 0;
  while (const struct dirent* entry = ::readdir(folder.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
    errno = 0;
  }
  if (errno != 0) return Status::from_errno(Code::kCannotRead, "read folder " + dir, errno);
  return Status();
}

bool same_file(const std::string& a, const std::string& b) {
  const FileInfo fa = file_info(a), fb = file_info(b);
  if (fa.exists && fb.exists) return fa.same_file(fb);
  if (fa.exists != fb.exists) return false;
  return same_place(a, b);
}

bool same_place(const std::string& a, const std::string& b) {
  auto resolved = [](const std::string& path) {
    std::string target;
    if (!follow_links(path, &target).ok()) target = path;
    const std::string dir = real_path(dir_name(target));
    return (dir.empty() ? dir_name(target) : dir) + "/" + base_name(target);
  };
  return resolved(a) == resolved(b);
}

bool sticky_folder_allows_replacing(const std::string& target) {
  struct stat folder, file;
  if (::stat(dir_name(target).c_str(), &folder) != 0 || !(folder.st_mode & S_ISVTX)) return true;
  if (::lstat(target.c_str(), &file) != 0) return true;  // a new name: nothing to replace
  const uid_t self = ::geteuid();
  return self == 0 || self == file.st_uid || self == folder.st_uid;
}

std::uint32_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace yy
