#include "base/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace yy {
namespace {

using Code = Status::Code;

int open_flags(File::Mode mode) {
  switch (mode) {
    case File::Mode::kRead:
      return O_RDONLY;
    case File::Mode::kReadWrite:
      return O_RDWR;
    case File::Mode::kAppend:
      return O_RDWR | O_APPEND;
    case File::Mode::kWrite:
      return O_WRONLY;
    case File::Mode::kWriteTruncate:
      return O_WRONLY | O_TRUNC;
    case File::Mode::kWriteEnd:
      return O_WRONLY | O_APPEND;
    case File::Mode::kWriteCreate:
      return O_WRONLY | O_CREAT;
    case File::Mode::kCreateNew:
      return O_RDWR | O_CREAT | O_EXCL;
    case File::Mode::kFolder:
      return O_RDONLY | O_DIRECTORY;
  }
  return O_RDONLY;
}

}  // namespace

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

Status File::Open(const std::string& path, Mode mode, File* out) {
  const mode_t perms = mode == Mode::kCreateNew ? 0600 : 0666;
  int fd;
  do {
    fd = ::open(path.c_str(), open_flags(mode) | O_CLOEXEC, perms);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Status::FromErrno(Code::kCannotOpen, "open " + path, errno);
  *out = File(fd, path);
  return Status();
}

Status File::Read(char* buf, std::size_t n, std::size_t* got) {
  *got = 0;
  while (*got < n) {
    ssize_t r = ::read(fd_, buf + *got, n - *got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Status::FromErrno(Code::kCannotRead, "read " + path_, errno);
    if (r == 0) break;
    *got += static_cast<std::size_t>(r);
  }
  return Status();
}

Status File::ReadAt(std::uint64_t offset, char* buf, std::size_t n, std::size_t* got) const {
  *got = 0;
  while (*got < n) {
    ssize_t r = ::pread(fd_, buf + *got, n - *got, static_cast<off_t>(offset + *got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Status::FromErrno(Code::kCannotRead, "read " + path_, errno);
    if (r == 0) break;
    *got += static_cast<std::size_t>(r);
  }
  return Status();
}

Status File::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t w = ::write(fd_, bytes.data(), bytes.size());
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return Status::FromErrno(Code::kCannotWrite, "write " + path_, errno);
    if (w == 0) return Status::Error(Code::kCannotWrite, "write " + path_ + ": no progress");
    bytes.remove_prefix(static_cast<std::size_t>(w));
  }
  return Status();
}

Status File::WriteAt(std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t w = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return Status::FromErrno(Code::kCannotWrite, "write " + path_, errno);
    if (w == 0) return Status::Error(Code::kCannotWrite, "write " + path_ + ": no progress");
    bytes.remove_prefix(static_cast<std::size_t>(w));
    offset += static_cast<std::uint64_t>(w);
  }
  return Status();
}

Status File::Truncate(std::uint64_t size) {
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return Status::FromErrno(Code::kCannotWrite, "truncate " + path_, errno);
  return Status();
}

Status File::Sync() {
  if (::fsync(fd_) != 0) return Status::FromErrno(Code::kCannotWrite, "flush " + path_, errno);
  return Status();
}

Status File::Info(FileInfo* out) const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return Status::FromErrno(Code::kCannotRead, "stat " + path_, errno);
  *out = FileInfo{};
  out->exists = true;
  out->regular = S_ISREG(st.st_mode);
  out->directory = S_ISDIR(st.st_mode);
  out->size = static_cast<std::uint64_t>(st.st_size);
  out->mode = st.st_mode & 07777;
  out->owner = st.st_uid;
  out->group = st.st_gid;
  out->device = st.st_dev;
  out->inode = st.st_ino;
  out->modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return Status();
}

Status File::TakeAttributes(std::uint32_t mode, std::uint32_t owner, std::uint32_t group) {
  // Owner first: a change of owner clears the set-id bits that fchmod restores.
  if (::fchown(fd_, owner, group) != 0) {
    // Only the owner may be lost here, never the contents.
  }
  if (::fchmod(fd_, mode & 07777) != 0) return Status::FromErrno(Code::kCannotWrite, "chmod " + path_, errno);
  return Status();
}

Status File::LockExclusive() {
  int rc;
  while ((rc = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (rc != 0) return Status::FromErrno(Code::kBusy, "lock " + path_, errno);
  return Status();
}

Status File::CopyFrom(const File& in, std::uint64_t offset, bool* unsupported, std::uint64_t* copied) {
  *unsupported = false;
  loff_t in_off = 0;
  auto out_off = static_cast<loff_t>(offset);
  for (;;) {
    ssize_t n = ::copy_file_range(in.fd_, &in_off, fd_, &out_off, std::size_t{1} << 30, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      if ((err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) && in_off == 0) {
        *unsupported = true;
      }
      return Status::FromErrno(Code::kCannotWrite, "copy " + in.path_ + " to " + path_, err);
    }
    if (n == 0) return Status();
    *copied += static_cast<std::uint64_t>(n);
  }
}

Status File::Close() {
  if (fd_ < 0) return Status();
  const int fd = std::exchange(fd_, -1);
  // Not retried on EINTR: on Linux the descriptor is gone either way.
  if (::close(fd) != 0) return Status::FromErrno(Code::kCannotWrite, "close " + path_, errno);
  return Status();
}

Status read_file_prefix(const std::string& path, std::size_t limit, std::string* bytes, std::uint64_t* size) {
  File file;
  if (Status s = File::Open(path, File::Mode::kRead, &file); !s.ok()) return s;
  FileInfo info;
  if (Status s = file.Info(&info); !s.ok()) return s;
  bytes->clear();
  std::string chunk(std::min<std::size_t>(limit, 1 << 16), '\0');
  while (bytes->size() < limit) {
    std::size_t got = 0;
    const std::size_t want = std::min(chunk.size(), limit - bytes->size());
    if (Status s = file.Read(chunk.data(), want, &got); !s.ok()) return s;
    if (got == 0) break;
    bytes->append(chunk, 0, got);
    if (got < want) break;
  }
  *size = info.regular ? std::max<std::uint64_t>(info.size, bytes->size()) : bytes->size();
  return Status();
}

}  // namespace yy
