#include "base/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace yy {
namespace {

Status errno_status(const std::string& what) {
  return Status::Error(what + ": " + std::strerror(errno));
}

mode_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string dir_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string follow_links(const std::string& path) {
  std::string current = path;
  // The same bound the kernel puts on a chain of links.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size());
    if (n < 0 || static_cast<std::size_t>(n) >= buf.size()) return current;
    std::string link(buf.data(), static_cast<std::size_t>(n));
    current = (link.front() == '/') ? link : dir_name(current) + "/" + link;
  }
  return current;
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno_status("write");
    if (n == 0) return Status::Error("write: no progress");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Status();
}

ReplacementFile::~ReplacementFile() { Abandon(); }

Status ReplacementFile::Open(const std::string& target) {
  Abandon();
  target_ = target;
  std::string templ = dir_name(target) + "/." + base_name(target) + ".XXXXXX";
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno_status("create temporary file");
  fd_ = fd;
  temp_path_ = name.data();
  return Status();
}

Status ReplacementFile::Commit(Flush flush) {
  if (fd_ < 0) return Status::Error("no temporary file");
  struct stat st;
  // lstat: a link standing at the target's place is replaced, and lends nothing.
  if (::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // Owner first: a change of owner clears the set-id bits that fchmod restores.
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
      // Only the owner may be lost here, never the contents.
    }
    if (::fchmod(fd_, st.st_mode & 07777) != 0) return errno_status("chmod");
  } else if (::fchmod(fd_, new_file_mode()) != 0) {
    return errno_status("chmod");
  }
  if (flush == Flush::kToDisk && ::fsync(fd_) != 0) return errno_status("fsync");
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    ::unlink(temp_path_.c_str());
    return errno_status("close");
  }
  if (::rename(temp_path_.c_str(), target_.c_str()) != 0) {
    Status s = errno_status("rename");
    ::unlink(temp_path_.c_str());
    return s;
  }
  temp_path_.clear();
  return Status();
}

void ReplacementFile::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_path_.empty()) {
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
  }
}

Status replace_file(const std::string& path, std::string_view bytes) {
  ReplacementFile file;
  Status s = file.Open(follow_links(path));
  if (s.ok()) s = file.Write(bytes);
  if (s.ok()) s = file.Commit();
  return s;
}

}  // namespace yy
