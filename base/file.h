// An open file of the operating system, closed when dropped, with whole
// reads and writes: every short transfer and interrupted call is retried
// here, once for the project.
#ifndef YY_BASE_FILE_H_
#define YY_BASE_FILE_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace yy {

// What a file is, as far as the programs care.
struct FileInfo {
  bool exists = false;
  bool regular = false;  // a plain file, not a device, FIFO, socket or folder
  bool directory = false;
  bool symlink = false;  // only from an inspection that does not follow links
  std::uint64_t size = 0;
  std::uint32_t mode = 0;  // permission bits, set-id and sticky bits included
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t modified_ns = 0;  // last change of the contents, in nanoseconds
  std::uint64_t links = 0;       // the names (hard links) the file has

  // True when both name the same file.
  bool same_file(const FileInfo& other) const {
    return exists && other.exists && device == other.device && inode == other.inode;
  }
};

class File {
 public:
  // How a file is opened.
  enum class Mode {
    kRead,           // reading; the file must exist and be no folder (a pipe or a
                     // device may be read); a FIFO that nothing writes reads as empty
    kReadFile,       // reading a regular file, and only a regular file
    kReadWrite,      // reading and writing in place; the file must exist
    kAppend,         // reading, and writing at the end; the file must exist
    kWrite,          // writing from the start without cutting; the file must exist
    kWriteTruncate,  // writing from the start, cut to nothing; the file must exist
    kWriteEnd,       // writing at the end only; the file must exist
    kWriteCreate,    // writing from the start, made when missing (mode 0666 less the umask)
    kCreateNew,      // a new file, failing when the name is taken (mode 0600)
    kFolder,         // a folder, for locking
    kWriteDevice,    // a device or FIFO written in place: never made, never cut; a
                     // FIFO that nothing reads fails at once (ENXIO) instead of waiting
  };

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens `path` as `mode` says; the failure names the path.
  static Status open(const std::string& path, Mode mode, File* out);
  // Open for a path whose links follow_links has followed already: a link
  // put at its place since then is not followed but fails (ELOOP), so that
  // no one can steer the write elsewhere between the two.
  static Status open_resolved(const std::string& path, Mode mode, File* out);
  // Opens `name` in the folder whose system descriptor is `folder` (the
  // file layer's Folder and Place), named `shown` in messages; a link there
  // is followed only with `follow`. What is opened is checked on its
  // descriptor: every mode but kRead, kFolder and kWriteDevice opens only a
  // regular file, and no open waits for a FIFO or takes a terminal.
  static Status open_in(int folder, const std::string& name, const std::string& shown, Mode mode, bool follow,
                        File* out);

  // What the system knows an open file by: a POSIX file descriptor, or the
  // value of a Windows HANDLE; -1 when none is open.
  using NativeHandle = std::intptr_t;

  bool is_open() const { return fd_ >= 0; }
  // The system's own handle of the open file, for a call outside this layer.
  NativeHandle native_handle() const { return fd_; }

  // Reads up to `n` bytes from the current position; `*got` < n only at the end.
  Status read(char* buf, std::size_t n, std::size_t* got);
  // Reads up to `n` bytes at `offset`; `*got` < n only at the end.
  Status read_at(std::uint64_t offset, char* buf, std::size_t n, std::size_t* got) const;
  // Writes all of `bytes` at the current position (the end when appending).
  Status write(std::string_view bytes);
  // Writes all of `bytes` at `offset`.
  Status write_at(std::uint64_t offset, std::string_view bytes);
  // Cuts or extends the file to `size` bytes.
  Status truncate(std::uint64_t size);
  // Waits until the contents are on the disk.
  Status sync();
  // Where the data nearest `offset` lies: the first byte of data at or after
  // `offset` in `*data` (the size when only a hole follows) and the end of
  // that stretch of data in `*data_end`. A file system that keeps no holes
  // gives all of the file as data.
  Status next_data(std::uint64_t offset, std::uint64_t* data, std::uint64_t* data_end) const;
  // Moves the end of a file being written from its start `n` bytes on,
  // leaving a hole: what a copy writes for a hole of the original.
  Status skip_hole(std::uint64_t n);
  // What the open file is.
  Status info(FileInfo* out) const;
  // What the file was when it was opened, as the open's own check of it
  // saw it, asked anew only where the open did not look (a file it made, a
  // folder): its device and inode are the descriptor's for good, its size,
  // mode and times may have changed since.
  Status info_when_opened(FileInfo* out) const;
  // Gives the file the owner and group of `like` where the process may (the
  // group alone when only the owner is refused), the extended attributes and
  // access control list of the open file `xattr_source` when given, and last
  // `like`'s permission bits, set-id bits included; all through the open
  // descriptors, never a name. When even the group cannot be kept, the
  // group's permission bits are dropped: the file never grants more than
  // `like` did. A refused owner is no failure.
  Status take_attributes(const FileInfo& like, const File* xattr_source);
  // Waits up to `wait` for the exclusive advisory lock on the file; kBusy
  // when another process still holds it then, kCannotOpen when the file
  // cannot be locked at all.
  Status lock_exclusive(std::chrono::milliseconds wait);
  // Copies all of `in` from its start to this file at `offset` inside the
  // kernel, holes kept as holes; `*unsupported` when the file systems
  // cannot, before any byte was copied. Adds the bytes copied to `*copied`.
  Status copy_from(const File& in, std::uint64_t offset, bool* unsupported, std::uint64_t* copied);
  // Closes the file, reporting what the close reports (a full disk on NFS, say).
  Status close();

 private:
  explicit File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  int fd_ = -1;                     // the descriptor, or the HANDLE's value on Windows
  std::string path_;                // for messages
  std::optional<FileInfo> opened_;  // the file when opened, where the open looked
};

// Reads the first `limit` bytes of the file at `path` (all of it when
// shorter) into `*bytes`, and the file's size into `*size`: what was read
// where it is no regular file or grew meanwhile. `mode` is kRead or
// kReadFile. `*opened`, when given, gets what the file read was when it was
// opened, as its descriptor says.
Status read_file_prefix(const std::string& path, std::size_t limit, std::string* bytes, std::uint64_t* size,
                        File::Mode mode = File::Mode::kRead, FileInfo* opened = nullptr);

}  // namespace yy

#endif  // YY_BASE_FILE_H_
