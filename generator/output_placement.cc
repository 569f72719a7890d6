#include "generator/output_placement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <random>
#include <vector>

#include "formats/display_layout.h"
#include "base/folder_lock.h"
#include "base/file_replace.h"
#include "formats/config_record.h"

namespace yy {
namespace {

// Large enough to stream at disk speed, small enough to keep memory flat;
// below malloc's mmap threshold, since freshly mapped buffers were measured
// to read several times slower on virtual machines.
constexpr std::size_t kChunkSize = 64 << 10;

// Display files are not flushed to the disk before the rename, as cp does
// not flush a copy: the rename alone makes the change whole or absent for
// every reader and for a killed run, and a nightly run on a large file costs
// no more than copying it.
constexpr ReplacementFile::Flush kNoWait = ReplacementFile::Flush::kNoWait;

Status cannot_create(const std::string& name) { return Status::Error("ERROR Could not create " + name + "\n"); }
Status cannot_write(const std::string& name) { return Status::Error("ERROR Could not write " + name + "\n"); }

// A descriptor closed on every way out; close() reports the close's result.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Reads up to `n` bytes at `offset`; false on a read error. `*got` < n only at end of file.
bool pread_full(int fd, char* buf, std::size_t n, std::uint64_t offset, std::size_t* got) {
  *got = 0;
  while (*got < n) {
    ssize_t r = ::pread(fd, buf + *got, n - *got, static_cast<off_t>(offset + *got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    *got += static_cast<std::size_t>(r);
  }
  return true;
}

bool pwrite_full(int fd, std::string_view bytes, std::uint64_t offset) {
  while (!bytes.empty()) {
    ssize_t w = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(w));
    offset += static_cast<std::uint64_t>(w);
  }
  return true;
}

// Copies `in` from `offset` up to `end` (or its end of file) onto `out`,
// showing every chunk to `finder` when given. Adds the bytes copied to *copied.
bool copy_range(int in, std::uint64_t offset, std::optional<std::uint64_t> end, int out,
                EofMarkFinder* finder, std::uint64_t* copied) {
  std::vector<char> buf(kChunkSize);
  for (;;) {
    std::size_t want = kChunkSize;
    if (end) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *end - offset));
    if (want == 0) return true;
    std::size_t got = 0;
    if (!pread_full(in, buf.data(), want, offset, &got)) return false;
    if (got == 0) return !end;  // a file that shrank under us is not copied whole
    std::string_view chunk(buf.data(), got);
    if (finder) finder->scan(chunk);
    if (!write_all(out, chunk).ok()) return false;
    offset += got;
    *copied += got;
  }
}

// Copies all of `in` from offset 0 to `out` at `out_offset` inside the
// kernel, where the file system allows; false when it does not, before any
// byte was copied, or on an error (*failed set).
bool kernel_copy(int in, int out, std::uint64_t out_offset, std::uint64_t* copied, bool* failed) {
  loff_t in_off = 0;
  auto out_off = static_cast<loff_t>(out_offset);
  for (;;) {
    ssize_t n = ::copy_file_range(in, &in_off, out, &out_off, std::size_t{1} << 30, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bool unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
      *failed = !(unsupported && in_off == 0);
      return false;
    }
    if (n == 0) return true;
    *copied += static_cast<std::uint64_t>(n);
  }
}

// The last SAUCE-record-sized piece of a file of `size` bytes.
std::string last_record(int fd, std::uint64_t size) {
  if (size < kSauceRecordSize) return {};
  std::string rec(kSauceRecordSize, '\0');
  std::size_t got = 0;
  if (!pread_full(fd, rec.data(), rec.size(), size - kSauceRecordSize, &got) || got != rec.size()) return {};
  return rec;
}

bool apply_patch(int fd, const std::optional<SaucePatch>& patch) {
  return !patch || pwrite_full(fd, std::string_view(patch->bytes.data(), patch->bytes.size()), patch->offset);
}

bool writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string random_suffix() {
  std::random_device rd;
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s;
  for (int i = 0; i < 12; ++i) s += kAlphabet[rd() % (sizeof kAlphabet - 1)];
  return s;
}

// One read pass for the first end-of-file mark; false on a read error.
bool find_mark(int fd, std::optional<std::uint64_t>* mark) {
  EofMarkFinder finder;
  std::vector<char> buf(kChunkSize);
  for (std::uint64_t at = 0; !finder.position();) {
    std::size_t got = 0;
    if (!pread_full(fd, buf.data(), buf.size(), at, &got)) return false;
    if (got == 0) break;
    finder.scan(std::string_view(buf.data(), got));
    at += got;
  }
  *mark = finder.position();
  return true;
}

// Leaves the old contents of `in` (the file `target`) in the scratch file,
// replacing whatever stands there (a link there is replaced, not followed).
// A hard link holds the same bytes without copying them; it is not allowed
// when the display file is about to be rewritten in place.
Status make_scratch(const std::string& scratch, const std::string& target, int in, bool allow_link) {
  if (allow_link) {
    for (int tries = 0; tries < 8; ++tries) {
      std::string name = dir_name(scratch) + "/.kzswap." + random_suffix();
      if (::link(target.c_str(), name.c_str()) == 0) {
        if (::rename(name.c_str(), scratch.c_str()) == 0) return Status();
        ::unlink(name.c_str());
        return cannot_create(scratch);
      }
      if (errno != EEXIST) break;  // another file system, or links not allowed: copy
    }
  }
  ReplacementFile copy;
  if (!copy.Open(scratch).ok()) return cannot_create(scratch);
  std::uint64_t copied = 0;
  if (!copy_range(in, 0, std::nullopt, copy.fd(), nullptr, &copied) || !copy.Commit(kNoWait).ok()) {
    return cannot_write(scratch);
  }
  return Status();
}

// Rewrites a regular file in place as old[0, from) + screen + old[from, end),
// for a folder that takes no temporary file. The part beyond the old end is
// written first, so a full disk fails before any old byte is overwritten;
// the rest moves up from the end backwards, so no byte is overwritten before
// it has been moved.
Status shift_in_place(const std::string& name, const std::string& target, std::uint64_t from,
                      std::optional<std::uint64_t> mark, std::string_view screen) {
  Fd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.valid()) return cannot_create(name);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return cannot_write(name);
  const auto old_size = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t len = screen.size();
  std::string tail_record = last_record(fd.get(), old_size);
  std::vector<char> buf(kChunkSize);

  // The bytes [x, x + n) of the new layout.
  auto new_bytes = [&](std::uint64_t x, std::size_t n, std::string* out) {
    out->clear();
    while (out->size() < n) {
      std::uint64_t at = x + out->size();
      std::size_t left = n - out->size();
      if (at >= from && at < from + len) {
        std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(left, from + len - at));
        out->append(screen.substr(static_cast<std::size_t>(at - from), k));
        continue;
      }
      std::uint64_t src = at < from ? at : at - len;
      std::uint64_t stop = at < from ? from : old_size;
      std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(left, stop - src));
      std::size_t got = 0;
      if (!pread_full(fd.get(), buf.data(), k, src, &got) || got != k) return false;
      out->append(buf.data(), k);
    }
    return true;
  };

  std::string piece;
  if (len > 0) {
    if (!new_bytes(old_size, static_cast<std::size_t>(len), &piece) || !pwrite_full(fd.get(), piece, old_size)) {
      if (::ftruncate(fd.get(), static_cast<off_t>(old_size)) != 0) {
        // The old bytes are untouched either way; only the new end may stay.
      }
      return cannot_write(name);
    }
  }
  for (std::uint64_t end = old_size; end > from;) {
    auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, end - from));
    if (!new_bytes(end - n, n, &piece) || !pwrite_full(fd.get(), piece, end - n)) return cannot_write(name);
    end -= n;
  }
  if (!apply_patch(fd.get(), sauce_patch(old_size, tail_record, mark, screen.size())) ||
      !fd.close()) {
    return cannot_write(name);
  }
  return Status();
}

Status create_file(const std::string& name, const std::string& target, std::string_view screen) {
  struct stat st;
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !writable(target)) return cannot_create(name);
  ReplacementFile tmp;
  if (tmp.Open(target).ok()) {
    if (!tmp.Write(screen).ok() || !tmp.Commit(kNoWait).ok()) return cannot_write(name);
    return Status();
  }
  // The folder takes no temporary file: write the file itself.
  Fd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (!fd.valid()) return cannot_create(name);
  if (!write_all(fd.get(), screen).ok() || ::ftruncate(fd.get(), static_cast<off_t>(screen.size())) != 0 ||
      !fd.close()) {
    return cannot_write(name);
  }
  return Status();
}

// A device or FIFO: written in place, never renamed over.
Status write_special(const std::string& name, const std::string& target, std::string_view screen,
                     std::int8_t mode) {
  Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | (mode == kAppend ? O_APPEND : O_TRUNC)));
  if (!fd.valid()) return cannot_create(name);
  if (!write_all(fd.get(), screen).ok() || !fd.close()) return cannot_write(name);
  return Status();
}

// Streams the new layout of APPEND or INSERT into a temporary file beside the
// target and renames it over; `mark` is the old file's first 0x1A, when known.
Status rewrite(const std::string& name, int in, std::string_view screen, std::int8_t mode,
               std::optional<std::uint64_t> mark, ReplacementFile* tmp) {
  EofMarkFinder finder;
  std::uint64_t copied = 0;
  bool ok = true;
  if (mode == kInsert) {
    ok = tmp->Write(screen).ok();
    // The old contents follow the screen unchanged; only a SAUCE record at
    // their end needs the first mark found on the way.
    struct stat st;
    bool sauce_at_end = ::fstat(in, &st) == 0 &&
                        last_record(in, static_cast<std::uint64_t>(st.st_size)).starts_with("SAUCE00");
    bool failed = false;
    if (ok && (sauce_at_end || !kernel_copy(in, tmp->fd(), screen.size(), &copied, &failed))) {
      ok = !failed && copy_range(in, 0, std::nullopt, tmp->fd(), &finder, &copied);
    }
    mark = finder.position();
  } else {
    ok = copy_range(in, 0, *mark, tmp->fd(), nullptr, &copied) && tmp->Write(screen).ok() &&
         copy_range(in, *mark, std::nullopt, tmp->fd(), nullptr, &copied);
  }
  if (!ok || !apply_patch(tmp->fd(), sauce_patch(copied, last_record(in, copied), mark, screen.size())) ||
      !tmp->Commit(kNoWait).ok()) {
    return cannot_write(name);
  }
  return Status();
}

Status append_file(const std::string& name, const std::string& target, std::string_view screen) {
  Fd fd(::open(target.c_str(), O_RDWR | O_APPEND | O_CLOEXEC));
  if (!fd.valid()) return errno == ENOENT ? create_file(name, target, screen) : cannot_create(name);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return cannot_write(name);
  const auto old_size = static_cast<std::uint64_t>(st.st_size);

  std::optional<std::uint64_t> mark;
  if (!find_mark(fd.get(), &mark)) return cannot_write(name);

  if (!mark) {
    // Nothing to keep behind the screen: add it at the end, and on failure
    // cut the file back to its old length.
    if (!write_all(fd.get(), screen).ok()) {
      if (::ftruncate(fd.get(), static_cast<off_t>(old_size)) != 0) {
        // Nothing more can be done; the message below still reports it.
      }
      return cannot_write(name);
    }
    if (!fd.close()) return cannot_write(name);
    return Status();
  }

  ReplacementFile tmp;
  if (tmp.Open(target).ok()) return rewrite(name, fd.get(), screen, kAppend, mark, &tmp);
  return shift_in_place(name, target, *mark, mark, screen);
}

Status insert_file(const std::string& name, const std::string& target, std::string_view screen,
                   const PlacementOptions& options) {
  Fd fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return errno == ENOENT ? create_file(name, target, screen) : cannot_create(name);
  if (!writable(target)) return cannot_create(name);
  ReplacementFile tmp;
  if (tmp.Open(target).ok()) {
    Status s = make_scratch(options.scratch_path, target, fd.get(), /*allow_link=*/true);
    if (!s.ok()) return s;
    return rewrite(name, fd.get(), screen, kInsert, std::nullopt, &tmp);
  }
  Status s = make_scratch(options.scratch_path, target, fd.get(), /*allow_link=*/false);
  if (!s.ok()) return s;
  std::optional<std::uint64_t> mark;
  if (!find_mark(fd.get(), &mark)) return cannot_write(name);
  return shift_in_place(name, target, 0, mark, screen);
}

}  // namespace

Status place_screen(const std::string& filename, std::string_view screen, std::int8_t mode,
                    const PlacementOptions& options) {
  if (mode != kCreate && mode != kAppend && mode != kInsert) return Status();
  if (filename.empty()) return cannot_create(filename);  // no file has an empty name
  // A link is followed: the file it names is replaced and the link stays.
  std::string target = follow_links(filename);
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return write_special(filename, target, screen, mode);
  }
  // The screen of every run started at once lands whole: one run at a time
  // reads, rewrites and renames in this folder.
  FolderLock lock(dir_name(target));
  switch (mode) {
    case kCreate:
      return create_file(filename, target, screen);
    case kAppend:
      return append_file(filename, target, screen);
    default:
      return insert_file(filename, target, screen, options);
  }
}

Status print_ansi(const std::string& ansi_filename, const ScreenText& text, std::int8_t quote_location,
                  std::int8_t fancy_output, const PlacementOptions& options) {
  if (quote_location != kCreate && quote_location != kAppend && quote_location != kInsert) return Status();
  return place_screen(ansi_filename, ansi_screen_for_style(fancy_output, text), quote_location, options);
}

Status print_ascii(const std::string& ascii_filename, const ScreenText& text, std::int8_t quote_location,
                   std::int8_t /*fancy_output*/, const PlacementOptions& options) {
  if (quote_location != kCreate && quote_location != kAppend && quote_location != kInsert) return Status();
  return place_screen(ascii_filename, write_ascii_file(text), quote_location, options);
}

}  // namespace yy
