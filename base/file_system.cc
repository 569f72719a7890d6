#include "base/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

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
  return info;
}

// The longest name of one folder entry on the file systems the programs meet.
constexpr std::size_t kMaxNameLength = 255;

}  // namespace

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

std::string follow_links(const std::string& path) {
  std::string current = path;
  // The same bound the kernel puts on a chain of links.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return current;
    std::string link(buf.data(), static_cast<std::size_t>(n));
    current = (link.front() == '/') ? link : dir_name(current) + "/" + link;
  }
  return current;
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
  return Status::FromErrno(err == EEXIST ? Code::kBusy : Code::kCannotWrite, "link " + new_path, err);
}

Status rename_file(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return Status();
  return Status::FromErrno(Code::kCannotWrite, "rename " + from + " to " + to, errno);
}

Status remove_file(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return Status();
  return Status::FromErrno(Code::kCannotWrite, "remove " + path, errno);
}

std::uint32_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string temporary_name_beside(const std::string& target) {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr std::size_t kSuffixLength = 6;
  std::random_device random;
  std::string suffix;
  for (std::size_t i = 0; i < kSuffixLength; ++i) suffix += kAlphabet[random() % (sizeof kAlphabet - 1)];
  std::string name = base_name(target);
  const std::size_t room = kMaxNameLength - 2 - kSuffixLength;  // the leading and the parting dot
  if (name.size() > room) name.resize(room);
  return dir_name(target) + "/." + name + "." + suffix;
}

}  // namespace yy
