// An open file of the operating system, closed when dropped, with whole
// reads and writes: every short transfer and interrupted call is retried
// here, once for the project.
#ifndef YY_BASE_FILE_H_
#define YY_BASE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"

namespace yy {

// What a file is, as far as the programs care.
struct FileInfo {
  bool exists = false;
  bool regular = false;     // a plain file, not a device, FIFO, socket or folder
  bool directory = false;
  bool symlink = false;     // only from an inspection that does not follow links
  std::uint64_t size = 0;
  std::uint32_t mode = 0;   // permission bits, set-id and sticky bits included
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t modified_ns = 0;  // last change of the contents, in nanoseconds

  // True when both name the same file.
  bool same_file(const FileInfo& other) const {
    return exists && other.exists && device == other.device && inode == other.inode;
  }
};

class File {
 public:
  // How a file is opened.
  enum class Mode {
    kRead,          // reading; the file must exist
    kReadWrite,     // reading and writing in place; the file must exist
    kAppend,        // reading, and writing at the end; the file must exist
    kWrite,         // writing from the start without cutting; the file must exist
    kWriteTruncate, // writing from the start, cut to nothing; the file must exist
    kWriteEnd,      // writing at the end only; the file must exist
    kWriteCreate,   // writing from the start, made when missing (mode 0666 less the umask)
    kCreateNew,     // a new file, failing when the name is taken (mode 0600)
    kFolder,        // a folder, for locking
  };

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens `path` as `mode` says; the failure names the path.
  static Status Open(const std::string& path, Mode mode, File* out);

  bool is_open() const { return fd_ >= 0; }
  // The descriptor, for the terminal and for tests.
  int fd() const { return fd_; }

  // Reads up to `n` bytes from the current position; `*got` < n only at the end.
  Status Read(char* buf, std::size_t n, std::size_t* got);
  // Reads up to `n` bytes at `offset`; `*got` < n only at the end.
  Status ReadAt(std::uint64_t offset, char* buf, std::size_t n, std::size_t* got) const;
  // Writes all of `bytes` at the current position (the end when appending).
  Status Write(std::string_view bytes);
  // Writes all of `bytes` at `offset`.
  Status WriteAt(std::uint64_t offset, std::string_view bytes);
  // Cuts or extends the file to `size` bytes.
  Status Truncate(std::uint64_t size);
  // Waits until the contents are on the disk.
  Status Sync();
  // What the open file is.
  Status Info(FileInfo* out) const;
  // Gives the file `mode`'s permission bits, and `owner` and `group` where
  // the process may (a change of owner that is refused is no failure: only
  // the owner is lost then, never the contents).
  Status TakeAttributes(std::uint32_t mode, std::uint32_t owner, std::uint32_t group);
  // Waits for the exclusive advisory lock on the file.
  Status LockExclusive();
  // Copies all of `in` from its start to this file at `offset` inside the
  // kernel; `*unsupported` when the file systems cannot, before any byte
  // was copied. Adds the bytes copied to `*copied`.
  Status CopyFrom(const File& in, std::uint64_t offset, bool* unsupported, std::uint64_t* copied);
  // Closes the file, reporting what the close reports (a full disk on NFS, say).
  Status Close();

 private:
  explicit File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  int fd_ = -1;
  std::string path_;  // for messages
};

// Reads the first `limit` bytes of the file at `path` (all of it when
// shorter) into `*bytes`, and the file's size into `*size`: what was read
// where it is no regular file or grew meanwhile.
Status read_file_prefix(const std::string& path, std::size_t limit, std::string* bytes, std::uint64_t* size);

}  // namespace yy

#endif  // YY_BASE_FILE_H_
