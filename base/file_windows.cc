// The open file on Windows: a Win32 file handle, kept in the descriptor's
// place. Windows hands out handles that are safe to keep in 32 bits, so the
// class is the same on every system.
#include "base/file.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "base/windows_error.h"
#include "base/windows_path.h"

namespace yy {
namespace {

using Code = Status::Code;

HANDLE handle_of(int fd) { return LongToHandle(fd); }

struct OpenWay {
  DWORD access;
  DWORD disposition;
  bool to_end;  // the position starts at the end (appending)
  bool cut;     // a file on disk is cut to nothing
};

OpenWay open_way(File::Mode mode) {
  switch (mode) {
    case File::Mode::kRead:
    case File::Mode::kReadFile: return {GENERIC_READ, OPEN_EXISTING, false, false};
    case File::Mode::kReadWrite: return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, false, false};
    case File::Mode::kAppend: return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, true, false};
    case File::Mode::kWrite: return {GENERIC_WRITE, OPEN_EXISTING, false, false};
    case File::Mode::kWriteTruncate: return {GENERIC_WRITE, OPEN_EXISTING, false, true};
    case File::Mode::kWriteEnd: return {GENERIC_WRITE, OPEN_EXISTING, true, false};
    case File::Mode::kWriteCreate: return {GENERIC_WRITE, OPEN_ALWAYS, false, false};
    case File::Mode::kCreateNew: return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW, false, false};
    case File::Mode::kFolder: return {GENERIC_READ, OPEN_EXISTING, false, false};
    case File::Mode::kWriteDevice: return {GENERIC_WRITE, OPEN_EXISTING, false, false};
  }
  return {GENERIC_READ, OPEN_EXISTING, false, false};
}

// The largest piece one ReadFile or WriteFile call moves.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

DWORD piece(std::size_t n) { return static_cast<DWORD>(std::min(n, kMaxTransfer)); }

OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  o.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return o;
}

std::uint64_t file_time_ns(const FILETIME& t) {
  // 100-nanosecond steps since 1601-01-01; the Unix epoch is 11644473600 s later.
  const std::uint64_t ticks = (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  return (ticks - 116444736000000000ull) * 100;
}

// Keeps the position of a handle across a transfer at an offset, which on
// Windows moves it: reads and writes at an offset leave the position of the
// next plain read or write (the end, when appending) where it was.
class KeptPosition {
 public:
  explicit KeptPosition(HANDLE h) : h_(h) {
    LARGE_INTEGER zero{};
    kept_ = ::SetFilePointerEx(h_, zero, &position_, FILE_CURRENT) != 0;
  }
  KeptPosition(const KeptPosition&) = delete;
  KeptPosition& operator=(const KeptPosition&) = delete;
  ~KeptPosition() {
    if (kept_) ::SetFilePointerEx(h_, position_, nullptr, FILE_BEGIN);
  }

 private:
  HANDLE h_;
  LARGE_INTEGER position_{};
  bool kept_ = false;
};

}  // namespace

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), opened_(std::exchange(other.opened_, {})) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::CloseHandle(handle_of(fd_));
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    opened_ = std::exchange(other.opened_, {});
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::CloseHandle(handle_of(fd_));
}

Status File::open(const std::string& path, Mode mode, File* out) {
  const OpenWay way = open_way(mode);
  // Other programs may read, write and rename the file meanwhile, as on
  // POSIX systems; a reader of a display file never blocks its replacement.
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const DWORD flags = mode == Mode::kFolder ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL;
  HANDLE h = ::CreateFileW(wide_path(path).c_str(), way.access, share, nullptr, way.disposition, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    // Windows refuses a folder opened as a file as "access denied".
    const DWORD attrs = ::GetFileAttributesW(wide_path(path).c_str());
    if (err == ERROR_ACCESS_DENIED && attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return Status::error(Code::kCannotOpen, "Is a directory").context("open " + path);
    }
    return windows_status(Code::kCannotOpen, "open " + path, err);
  }
  File file(static_cast<int>(HandleToLong(h)), path);
  if (mode == Mode::kReadFile && ::GetFileType(h) != FILE_TYPE_DISK) {
    return Status::error(Code::kCannotOpen, "open " + path + ": not a regular file");
  }
  if (::GetFileType(h) == FILE_TYPE_DISK && (way.access & GENERIC_WRITE) != 0 && way.disposition != CREATE_NEW) {
    // Windows refuses to write a read-only file; Wine run as root opens it
    // all the same, so the attribute is asked here too.
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return windows_status(Code::kCannotOpen, "open " + path, ERROR_ACCESS_DENIED);
    }
  }
  if (::GetFileType(h) == FILE_TYPE_DISK) {
    if (way.cut && !::SetEndOfFile(h)) return windows_status(Code::kCannotOpen, "truncate " + path, ::GetLastError());
    LARGE_INTEGER zero{};
    if (way.to_end && !::SetFilePointerEx(h, zero, nullptr, FILE_END)) {
      return windows_status(Code::kCannotOpen, "open " + path, ::GetLastError());
    }
  }
  *out = std::move(file);
  return Status();
}

Status File::open_resolved(const std::string& path, Mode mode, File* out) {
  // Windows follows a link in the path itself, as it opens it; follow_links
  // found none to follow but a reparse point at the last part.
  return open(path, mode, out);
}

Status File::read(char* buf, std::size_t n, std::size_t* got) {
  *got = 0;
  while (*got < n) {
    DWORD r = 0;
    if (!::ReadFile(handle_of(fd_), buf + *got, piece(n - *got), &r, nullptr)) {
      const DWORD err = ::GetLastError();
      if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) break;  // the writer is gone: the end
      return windows_status(Code::kCannotRead, "read " + path_, err);
    }
    if (r == 0) break;
    *got += r;
  }
  return Status();
}

Status File::read_at(std::uint64_t offset, char* buf, std::size_t n, std::size_t* got) const {
  *got = 0;
  KeptPosition kept(handle_of(fd_));
  while (*got < n) {
    OVERLAPPED o = at_offset(offset + *got);
    DWORD r = 0;
    if (!::ReadFile(handle_of(fd_), buf + *got, piece(n - *got), &r, &o)) {
      const DWORD err = ::GetLastError();
      if (err == ERROR_HANDLE_EOF) break;
      return windows_status(Code::kCannotRead, "read " + path_, err);
    }
    if (r == 0) break;
    *got += r;
  }
  return Status();
}

Status File::write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD w = 0;
    if (!::WriteFile(handle_of(fd_), bytes.data(), piece(bytes.size()), &w, nullptr)) {
      return windows_status(Code::kCannotWrite, "write " + path_, ::GetLastError());
    }
    if (w == 0) return Status::error(Code::kCannotWrite, "write " + path_ + ": no progress");
    bytes.remove_prefix(w);
  }
  return Status();
}

Status File::write_at(std::uint64_t offset, std::string_view bytes) {
  KeptPosition kept(handle_of(fd_));
  while (!bytes.empty()) {
    OVERLAPPED o = at_offset(offset);
    DWORD w = 0;
    if (!::WriteFile(handle_of(fd_), bytes.data(), piece(bytes.size()), &w, &o)) {
      return windows_status(Code::kCannotWrite, "write " + path_, ::GetLastError());
    }
    if (w == 0) return Status::error(Code::kCannotWrite, "write " + path_ + ": no progress");
    bytes.remove_prefix(w);
    offset += w;
  }
  return Status();
}

Status File::truncate(std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  // By handle, so the position of later writes stays where it was.
  if (!::SetFileInformationByHandle(handle_of(fd_), FileEndOfFileInfo, &end, sizeof end)) {
    return windows_status(Code::kCannotWrite, "truncate " + path_, ::GetLastError());
  }
  return Status();
}

Status File::sync() {
  if (!::FlushFileBuffers(handle_of(fd_)))
    return windows_status(Code::kCannotWrite, "flush " + path_, ::GetLastError());
  return Status();
}

Status File::info(FileInfo* out) const {
  *out = FileInfo{};
  HANDLE h = handle_of(fd_);
  const DWORD type = ::GetFileType(h);
  out->exists = true;
  if (type != FILE_TYPE_DISK) return Status();  // a device or pipe: no size, never regular
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info))
    return windows_status(Code::kCannotRead, "stat " + path_, ::GetLastError());
  out->directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  out->regular = !out->directory;
  out->symlink = false;
  out->size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // Windows keeps no permission bits: a read-only file is one nobody may write.
  out->mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  out->device = info.dwVolumeSerialNumber;
  out->inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  out->modified_ns = static_cast<std::int64_t>(file_time_ns(info.ftLastWriteTime));
  out->links = info.nNumberOfLinks;
  return Status();
}

Status File::next_data(std::uint64_t offset, std::uint64_t* data, std::uint64_t* data_end) const {
  // Copies keep no holes on Windows: all of the file counts as data.
  FileInfo now;
  if (Status s = info(&now); !s.ok()) return s;
  *data = std::min(offset, now.size);
  *data_end = now.size;
  return Status();
}

Status File::skip_hole(std::uint64_t n) {
  LARGE_INTEGER step{};
  step.QuadPart = static_cast<LONGLONG>(n);
  LARGE_INTEGER end{};
  if (!::SetFilePointerEx(handle_of(fd_), step, &end, FILE_CURRENT) || !::SetEndOfFile(handle_of(fd_))) {
    return windows_status(Code::kCannotWrite, "extend " + path_, ::GetLastError());
  }
  return Status();
}

Status File::take_attributes(const FileInfo& like, const File*) {
  // Only the read-only attribute stands for permission bits; the folder's
  // inherited security descriptor governs who may use a new file, and
  // Windows keeps no owner or group to carry over here.
  if ((like.mode & 0222) != 0) return Status();
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(handle_of(fd_), FileBasicInfo, &basic, sizeof basic)) {
    return windows_status(Code::kCannotWrite, "chmod " + path_, ::GetLastError());
  }
  basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
  if (!::SetFileInformationByHandle(handle_of(fd_), FileBasicInfo, &basic, sizeof basic)) {
    return windows_status(Code::kCannotWrite, "chmod " + path_, ::GetLastError());
  }
  return Status();
}

Status File::lock_exclusive(std::chrono::milliseconds wait) {
  // Tried again and again until `wait` is over: Windows waits without end or not at all.
  const auto give_up = std::chrono::steady_clock::now() + wait;
  for (;;) {
    OVERLAPPED o{};
    // The whole file, as far as it may ever reach.
    if (::LockFileEx(handle_of(fd_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &o)) {
      return Status();
    }
    const DWORD err = ::GetLastError();
    if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING)
      return windows_status(Code::kCannotOpen, "lock " + path_, err);
    if (std::chrono::steady_clock::now() >= give_up) return windows_status(Code::kBusy, "lock " + path_, err);
    ::Sleep(20);
  }
}

Status File::copy_from(const File&, std::uint64_t, bool* unsupported, std::uint64_t*) {
  // Windows copies between open handles only through the program itself.
  *unsupported = true;
  return Status::error(Code::kCannotWrite, "copy to " + path_ + ": not supported");
}

Status File::close() {
  if (fd_ < 0) return Status();
  const int fd = std::exchange(fd_, -1);
  opened_.reset();
  if (!::CloseHandle(handle_of(fd))) return windows_status(Code::kCannotWrite, "close " + path_, ::GetLastError());
  return Status();
}

}  // namespace yy
