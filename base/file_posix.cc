#include "base/file.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "base/stat_info_posix.h"
#include "base/system_call_seam_posix.h"

namespace yy {
namespace {

using Code = Status::Code;

int open_flags(File::Mode mode) {
  // No open waits for a FIFO or makes a terminal the controlling one; the
  // flag is cleared once the file is open. No file is cut before it is
  // known to be a regular file.
  constexpr int kNever = O_NONBLOCK | O_NOCTTY;
  switch (mode) {
    case File::Mode::kRead:
    case File::Mode::kReadFile: return O_RDONLY | kNever;
    case File::Mode::kReadWrite: return O_RDWR | kNever;
    case File::Mode::kAppend: return O_RDWR | O_APPEND | kNever;
    case File::Mode::kWrite:
    case File::Mode::kWriteTruncate: return O_WRONLY | kNever;
    case File::Mode::kWriteEnd: return O_WRONLY | O_APPEND | kNever;
    case File::Mode::kWriteCreate: return O_WRONLY | O_CREAT | kNever;
    case File::Mode::kCreateNew: return O_RDWR | O_CREAT | O_EXCL | kNever;
    case File::Mode::kFolder: return O_RDONLY | O_DIRECTORY;
    case File::Mode::kWriteDevice: return O_WRONLY | kNever;
  }
  return O_RDONLY | kNever;
}

// What may be opened in `mode` (any but kCreateNew and kFolder, whose open
// itself decides it), judged on the open descriptor.
Status check_kind(File::Mode mode, const struct stat& st, const std::string& shown) {
  switch (mode) {
    case File::Mode::kRead:
      if (S_ISDIR(st.st_mode)) return Status::from_errno(Code::kCannotOpen, "open " + shown, EISDIR);
      return Status();
    case File::Mode::kWriteDevice:
      // A plain file put there since it was looked at is not written unreplaced.
      if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        return Status::error(Code::kCannotOpen, "no device or FIFO").context("open " + shown);
      }
      return Status();
    default:
      if (S_ISDIR(st.st_mode)) return Status::from_errno(Code::kCannotOpen, "open " + shown, EISDIR);
      if (!S_ISREG(st.st_mode)) return Status::error(Code::kCannotOpen, "not a regular file").context("open " + shown);
      return Status();
  }
}

}  // namespace

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), opened_(std::exchange(other.opened_, {})) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    opened_ = std::exchange(other.opened_, {});
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

Status File::open(const std::string& path, Mode mode, File* out) {
  return open_in(AT_FDCWD, path, path, mode, /*follow=*/true, out);
}

Status File::open_resolved(const std::string& path, Mode mode, File* out) {
  return open_in(AT_FDCWD, path, path, mode, /*follow=*/false, out);
}

Status File::open_in(int folder, const std::string& name, const std::string& shown, Mode mode, bool follow, File* out) {
  const mode_t perms = mode == Mode::kCreateNew ? 0600 : 0666;
  const int flags = open_flags(mode) | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
  int fd;
  do {
    fd = ::openat(folder, name.c_str(), flags, perms);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int err = errno;
    return Status::from_errno(err == ENOENT ? Code::kNotFound : Code::kCannotOpen, "open " + shown, err);
  }
  File file(fd, shown);
  // O_CREAT | O_EXCL made a new plain file and O_DIRECTORY opened only a
  // folder: what those are needs no look.
  if (mode == Mode::kCreateNew || mode == Mode::kFolder) {
    *out = std::move(file);
    return Status();
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) return Status::from_errno(Code::kCannotOpen, "stat " + shown, errno);
  if (Status s = check_kind(mode, st, shown); !s.ok()) return s;
  file.opened_ = info_of(st);
  if ((flags & O_NONBLOCK) && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    // Only the open was not to wait; reads and writes wait for a slow peer.
    // A plain file or a folder never makes them wait: the flag is left there.
    const int now = ::fcntl(fd, F_GETFL);
    if (now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
      return Status::from_errno(Code::kCannotOpen, "open " + shown, errno);
    }
  }
  if (mode == Mode::kWriteTruncate) {
    if (Status s = file.truncate(0); !s.ok()) return s;
  }
  *out = std::move(file);
  return Status();
}

Status File::read(char* buf, std::size_t n, std::size_t* got) {
  *got = 0;
  while (*got < n) {
    ssize_t r = ::read(fd_, buf + *got, n - *got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Status::from_errno(Code::kCannotRead, "read " + path_, errno);
    if (r == 0) break;
    *got += static_cast<std::size_t>(r);
  }
  return Status();
}

Status File::read_at(std::uint64_t offset, char* buf, std::size_t n, std::size_t* got) const {
  *got = 0;
  while (*got < n) {
    ssize_t r = system_call_seam().pread(fd_, buf + *got, n - *got, static_cast<off_t>(offset + *got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Status::from_errno(Code::kCannotRead, "read " + path_, errno);
    if (r == 0) break;
    *got += static_cast<std::size_t>(r);
  }
  return Status();
}

Status File::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t w = ::write(fd_, bytes.data(), bytes.size());
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return Status::from_errno(Code::kCannotWrite, "write " + path_, errno);
    if (w == 0) return Status::error(Code::kCannotWrite, "write " + path_ + ": no progress");
    bytes.remove_prefix(static_cast<std::size_t>(w));
  }
  return Status();
}

Status File::write_at(std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t w = system_call_seam().pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return Status::from_errno(Code::kCannotWrite, "write " + path_, errno);
    if (w == 0) return Status::error(Code::kCannotWrite, "write " + path_ + ": no progress");
    bytes.remove_prefix(static_cast<std::size_t>(w));
    offset += static_cast<std::uint64_t>(w);
  }
  return Status();
}

Status File::truncate(std::uint64_t size) {
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return Status::from_errno(Code::kCannotWrite, "truncate " + path_, errno);
  return Status();
}

Status File::sync() {
  if (system_call_seam().fsync(fd_) != 0) return Status::from_errno(Code::kCannotWrite, "flush " + path_, errno);
  return Status();
}

Status File::next_data(std::uint64_t offset, std::uint64_t* data, std::uint64_t* data_end) const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return Status::from_errno(Code::kCannotRead, "stat " + path_, errno);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  *data = std::min(offset, size);
  *data_end = size;
  if (offset >= size) return Status();
  const off_t start = ::lseek(fd_, static_cast<off_t>(offset), SEEK_DATA);
  if (start < 0) {
    if (errno == ENXIO) {  // only a hole from here to the end
      *data = size;
      return Status();
    }
    if (errno == EINVAL || errno == EOPNOTSUPP) return Status();  // no holes kept: all data
    return Status::from_errno(Code::kCannotRead, "seek " + path_, errno);
  }
  const off_t end = ::lseek(fd_, start, SEEK_HOLE);
  if (end < 0) return Status::from_errno(Code::kCannotRead, "seek " + path_, errno);
  *data = static_cast<std::uint64_t>(start);
  *data_end = std::min(static_cast<std::uint64_t>(end), size);
  return Status();
}

Status File::skip_hole(std::uint64_t n) {
  const off_t at = ::lseek(fd_, static_cast<off_t>(n), SEEK_CUR);
  if (at < 0) return Status::from_errno(Code::kCannotWrite, "seek " + path_, errno);
  // The end moves with the position, so that a hole at the end of the copy stays part of it.
  return truncate(static_cast<std::uint64_t>(at));
}

Status File::info(FileInfo* out) const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return Status::from_errno(Code::kCannotRead, "stat " + path_, errno);
  *out = info_of(st);
  return Status();
}

Status File::take_attributes(const FileInfo& like, const File* xattr_source) {
  std::uint32_t mode = like.mode & 07777;
  // Owner first: a change of owner clears the set-id bits that fchmod restores.
  // A new file's owner and group (-1) are its maker's already.
  constexpr auto kKeep = static_cast<std::uint32_t>(-1);
  const bool changes_owner = like.owner != kKeep || like.group != kKeep;
  if (changes_owner && ::fchown(fd_, like.owner, like.group) != 0 &&
      ::fchown(fd_, static_cast<uid_t>(-1), like.group) != 0) {
    // The file is the runner's group's now, which must not get the rights
    // of the group it had.
    mode &= ~std::uint32_t{070};
  }
  if (xattr_source != nullptr) {
    // The access control list is left to libacl (libattr's own check skips
    // it as a permission), and set before the mode, which then sets its mask.
    // The names go only into libattr's messages, which are not shown.
    const std::string& from = xattr_source->path_;
    if (::attr_copy_fd(from.c_str(), xattr_source->fd_, path_.c_str(), fd_, nullptr, nullptr) != 0) {
      return Status::from_errno(Code::kCannotWrite, "copy the extended attributes of " + from, errno);
    }
    if (::perm_copy_fd(from.c_str(), xattr_source->fd_, path_.c_str(), fd_, nullptr) != 0) {
      return Status::from_errno(Code::kCannotWrite, "copy the access control list of " + from, errno);
    }
  }
  if (::fchmod(fd_, mode) != 0) return Status::from_errno(Code::kCannotWrite, "chmod " + path_, errno);
  return Status();
}

Status File::lock_exclusive(std::chrono::milliseconds wait) {
  // Polled rather than waited for in the kernel, so that the wait has an end
  // without a timer signal; the pause grows to a tenth of a second.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::chrono::milliseconds pause{1};
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return Status();
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK) return Status::from_errno(Code::kCannotOpen, "lock " + path_, err);
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      return Status::error(Code::kBusy,
                           "lock " + path_ + ": another process held it for " + std::to_string(wait.count()) + " ms");
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds{100});
  }
}

Status File::copy_from(const File& in, std::uint64_t offset, bool* unsupported, std::uint64_t* copied) {
  *unsupported = false;
  FileInfo info;
  if (Status s = in.info(&info); !s.ok()) return s;
  std::uint64_t size = info.size;
  bool any = false;
  // Only the stretches of data are copied; a hole is left a hole.
  for (std::uint64_t at = 0; at < size;) {
    std::uint64_t data = 0, data_end = 0;
    if (Status s = in.next_data(at, &data, &data_end); !s.ok()) return s;
    if (data >= size) break;
    auto in_off = static_cast<loff_t>(data);
    auto out_off = static_cast<loff_t>(offset + data);
    while (static_cast<std::uint64_t>(in_off) < data_end) {
      const auto want = static_cast<std::size_t>(
          std::min<std::uint64_t>(data_end - static_cast<std::uint64_t>(in_off), std::uint64_t{1} << 30));
      ssize_t n = ::copy_file_range(in.fd_, &in_off, fd_, &out_off, want, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int err = errno;
        if ((err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) && !any) *unsupported = true;
        return Status::from_errno(Code::kCannotWrite, "copy " + in.path_ + " to " + path_, err);
      }
      if (n == 0) {  // the file shrank: what is left of it is copied
        size = static_cast<std::uint64_t>(in_off);
        break;
      }
      any = true;
    }
    at = std::min<std::uint64_t>(data_end, size);
  }
  // A hole at the end is part of the file too.
  struct stat st;
  if (::fstat(fd_, &st) != 0) return Status::from_errno(Code::kCannotWrite, "stat " + path_, errno);
  if (static_cast<std::uint64_t>(st.st_size) < offset + size) {
    if (Status s = truncate(offset + size); !s.ok()) return s;
  }
  *copied += size;
  return Status();
}

Status File::close() {
  if (fd_ < 0) return Status();
  const int fd = std::exchange(fd_, -1);
  opened_.reset();
  // Not retried on EINTR: on Linux the descriptor is gone either way.
  if (::close(fd) != 0) return Status::from_errno(Code::kCannotWrite, "close " + path_, errno);
  return Status();
}

}  // namespace yy
