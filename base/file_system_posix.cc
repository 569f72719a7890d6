#include "base/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "base/folder.h"
#include "base/stat_info_posix.h"
#include "base/system_call_seam_posix.h"

namespace yy {
namespace {

using Code = Status::Code;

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
  Place place;
  if (Status s = find_place(path, &place); !s.ok()) return s;
  *target = place.path();
  return Status();
}

std::string real_path(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

namespace {

// True when the file `st` describes may be run by this process's user:
// root where any class may, otherwise by the owner's, group's or others'
// bit, whichever class the user falls in.
bool may_run(const struct stat& st) {
  const uid_t user = ::geteuid();
  if (user == 0) return (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
  if (user == st.st_uid) return (st.st_mode & S_IXUSR) != 0;
  bool member = ::getegid() == st.st_gid;
  const int count = ::getgroups(0, nullptr);
  if (!member && count > 0) {
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got && !member; ++i) member = groups[static_cast<std::size_t>(i)] == st.st_gid;
  }
  return (st.st_mode & (member ? S_IXGRP : S_IXOTH)) != 0;
}

}  // namespace

bool is_executable(const std::string& path) {
  // Judged on the file opened, as exec finds it: a folder of the name would
  // pass a look at the name (access X_OK) but runs nothing.
  const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool runs = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && may_run(st);
  ::close(fd);
  return runs;
}

Status make_hard_link(const std::string& existing, const std::string& new_path) {
  if (::link(existing.c_str(), new_path.c_str()) == 0) return Status();
  const int err = errno;
  return Status::from_errno(err == EEXIST ? Code::kBusy : Code::kCannotWrite, "link " + new_path, err);
}

Status rename_file(const std::string& from, const std::string& to) {
  if (system_call_seam().renameat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0) return Status();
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

std::uint32_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace yy
