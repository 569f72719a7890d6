#include "generator/output_placement.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/file.h"
#include "base/file_system.h"
#include "base/folder_lock.h"
#include "base/replacement_file.h"
#include "formats/display_layout.h"

namespace yy {
namespace {

using Code = Status::Code;

// Large enough to stream at disk speed, small enough to keep memory flat;
// below malloc's mmap threshold, since freshly mapped buffers were measured
// to read several times slower on virtual machines.
constexpr std::size_t kChunkSize = 64 << 10;

// Display files are not flushed to the disk before the rename, as cp does
// not flush a copy: the rename alone makes the change whole or absent for
// every reader and for a killed run, and a nightly run on a large file costs
// no more than copying it.
constexpr ReplacementFile::Flush kNoWait = ReplacementFile::Flush::kNoWait;

// `name` could not be made or opened, for `cause`.
Status cannot_create(const std::string& name, const Status& cause) {
  return Status::Error(Code::kCannotOpen, cause.message()).about(name);
}

// Writing `name` failed, for `cause`.
Status cannot_write(const std::string& name, const Status& cause) {
  return Status::Error(Code::kCannotWrite, cause.message()).about(name);
}

// Copies `in` from `offset` up to `end` (or its end of file) onto `out`,
// showing every chunk to `finder` when given. Adds the bytes copied to *copied.
Status copy_range(const File& in, std::uint64_t offset, std::optional<std::uint64_t> end, File& out,
                  EofMarkFinder* finder, std::uint64_t* copied) {
  std::vector<char> buf(kChunkSize);
  for (;;) {
    std::size_t want = kChunkSize;
    if (end) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *end - offset));
    if (want == 0) return Status();
    std::size_t got = 0;
    if (Status s = in.ReadAt(offset, buf.data(), want, &got); !s.ok()) return s;
    if (got == 0) {
      // A file that shrank under us is not copied whole.
      return end ? Status::Error(Code::kCannotRead, "the file shrank while it was copied") : Status();
    }
    std::string_view chunk(buf.data(), got);
    if (finder) finder->scan(chunk);
    if (Status s = out.Write(chunk); !s.ok()) return s;
    offset += got;
    *copied += got;
  }
}

// The last SAUCE-record-sized piece of a file of `size` bytes.
std::string last_record(const File& file, std::uint64_t size) {
  if (size < kSauceRecordSize) return {};
  std::string rec(kSauceRecordSize, '\0');
  std::size_t got = 0;
  if (!file.ReadAt(size - kSauceRecordSize, rec.data(), rec.size(), &got).ok() || got != rec.size()) return {};
  return rec;
}

Status apply_patch(File& file, const std::optional<SaucePatch>& patch) {
  if (!patch) return Status();
  return file.WriteAt(patch->offset, std::string_view(patch->bytes.data(), patch->bytes.size()));
}

// One read pass for the first end-of-file mark.
Status find_mark(const File& file, std::optional<std::uint64_t>* mark) {
  EofMarkFinder finder;
  std::vector<char> buf(kChunkSize);
  for (std::uint64_t at = 0; !finder.position();) {
    std::size_t got = 0;
    if (Status s = file.ReadAt(at, buf.data(), buf.size(), &got); !s.ok()) return s;
    if (got == 0) break;
    finder.scan(std::string_view(buf.data(), got));
    at += got;
  }
  *mark = finder.position();
  return Status();
}

// Leaves the old contents of `in` (the file `target`) in the scratch file,
// replacing whatever stands there (a link there is replaced, not followed).
// A hard link holds the same bytes without copying them; it is not allowed
// when the display file is about to be rewritten in place.
Status make_scratch(const std::string& scratch, const std::string& target, const File& in, bool allow_link) {
  if (allow_link) {
    for (int tries = 0; tries < 8; ++tries) {
      const std::string name = temporary_name_beside(scratch);
      Status linked = make_hard_link(target, name);
      if (linked.ok()) {
        if (Status renamed = rename_file(name, scratch); !renamed.ok()) {
          (void)remove_file(name);
          return cannot_create(scratch, renamed);
        }
        return Status();
      }
      if (linked.code() != Code::kBusy) break;  // another file system, or links not allowed: copy
    }
  }
  ReplacementFile copy;
  if (Status s = copy.Open(scratch); !s.ok()) return cannot_create(scratch, s);
  std::uint64_t copied = 0;
  Status s = copy_range(in, 0, std::nullopt, copy.file(), nullptr, &copied);
  if (s.ok()) s = copy.Commit(kNoWait);
  if (!s.ok()) return cannot_write(scratch, s);
  return Status();
}

// Rewrites a regular file in place as old[0, from) + screen + old[from, end),
// for a folder that takes no temporary file. The part beyond the old end is
// written first, so a full disk fails before any old byte is overwritten;
// the rest moves up from the end backwards, so no byte is overwritten before
// it has been moved.
Status shift_in_place(const std::string& name, const std::string& target, std::uint64_t from,
                      std::optional<std::uint64_t> mark, std::string_view screen) {
  File file;
  if (Status s = File::Open(target, File::Mode::kReadWrite, &file); !s.ok()) return cannot_create(name, s);
  FileInfo info;
  if (Status s = file.Info(&info); !s.ok()) return cannot_write(name, s);
  const std::uint64_t old_size = info.size;
  const std::uint64_t len = screen.size();
  const std::string tail_record = last_record(file, old_size);
  std::vector<char> buf(kChunkSize);

  // The bytes [x, x + n) of the new layout.
  auto new_bytes = [&](std::uint64_t x, std::size_t n, std::string* out) -> Status {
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
      if (Status s = file.ReadAt(src, buf.data(), k, &got); !s.ok()) return s;
      if (got != k) return Status::Error(Code::kCannotRead, "the file shrank while it was moved");
      out->append(buf.data(), k);
    }
    return Status();
  };

  std::string piece;
  if (len > 0) {
    Status s = new_bytes(old_size, static_cast<std::size_t>(len), &piece);
    if (s.ok()) s = file.WriteAt(old_size, piece);
    if (!s.ok()) {
      // The old bytes are untouched either way; only the new end may stay.
      (void)file.Truncate(old_size);
      return cannot_write(name, s);
    }
  }
  for (std::uint64_t end = old_size; end > from;) {
    auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, end - from));
    Status s = new_bytes(end - n, n, &piece);
    if (s.ok()) s = file.WriteAt(end - n, piece);
    if (!s.ok()) return cannot_write(name, s);
    end -= n;
  }
  Status s = apply_patch(file, sauce_patch(old_size, tail_record, mark, screen.size()));
  if (s.ok()) s = file.Close();
  if (!s.ok()) return cannot_write(name, s);
  return Status();
}

Status create_file(const std::string& name, const std::string& target, std::string_view screen) {
  if (file_info(target).exists && !is_writable(target)) {
    return cannot_create(name, Status::Error(Code::kCannotOpen, target + ": not writable"));
  }
  ReplacementFile tmp;
  if (tmp.Open(target).ok()) {
    Status s = tmp.Write(screen);
    if (s.ok()) s = tmp.Commit(kNoWait);
    if (!s.ok()) return cannot_write(name, s);
    return Status();
  }
  // The folder takes no temporary file: write the file itself.
  File file;
  if (Status s = File::Open(target, File::Mode::kWriteCreate, &file); !s.ok()) return cannot_create(name, s);
  Status s = file.Write(screen);
  if (s.ok()) s = file.Truncate(screen.size());
  if (s.ok()) s = file.Close();
  if (!s.ok()) return cannot_write(name, s);
  return Status();
}

// A device or FIFO: written in place, never renamed over.
Status write_special(const std::string& name, const std::string& target, std::string_view screen,
                     PlacementMode mode) {
  File file;
  const File::Mode open_mode = mode == PlacementMode::kAppend ? File::Mode::kWriteEnd : File::Mode::kWriteTruncate;
  if (Status s = File::Open(target, open_mode, &file); !s.ok()) return cannot_create(name, s);
  Status s = file.Write(screen);
  if (s.ok()) s = file.Close();
  if (!s.ok()) return cannot_write(name, s);
  return Status();
}

// Streams INSERT's new layout (screen, then the old contents) into `tmp`.
// `*mark` is the first end-of-file mark, when it had to be looked for.
Status stream_insert(const File& in, std::string_view screen, ReplacementFile* tmp,
                     std::optional<std::uint64_t>* mark, std::uint64_t* copied) {
  if (Status s = tmp->Write(screen); !s.ok()) return s;
  // The old contents follow the screen unchanged, inside the kernel where it
  // can; only a SAUCE record at their end needs the first mark found on the way.
  FileInfo info;
  const bool sauce_at_end = in.Info(&info).ok() && is_sauce_record(last_record(in, info.size));
  if (!sauce_at_end) {
    bool unsupported = false;
    Status copied_in_kernel = tmp->file().CopyFrom(in, screen.size(), &unsupported, copied);
    if (copied_in_kernel.ok() || !unsupported) return copied_in_kernel;
  }
  EofMarkFinder finder;
  Status s = copy_range(in, 0, std::nullopt, tmp->file(), &finder, copied);
  *mark = finder.position();
  return s;
}

// Streams the new layout of APPEND or INSERT into a temporary file beside the
// target and renames it over; `mark` is the old file's first 0x1A, when known.
// `in` is closed before the rename: Windows replaces no file that is open.
Status rewrite(const std::string& name, File& in, std::string_view screen, PlacementMode mode,
               std::optional<std::uint64_t> mark, ReplacementFile* tmp) {
  std::uint64_t copied = 0;
  Status s;
  if (mode == PlacementMode::kInsert) {
    s = stream_insert(in, screen, tmp, &mark, &copied);
  } else {
    s = copy_range(in, 0, *mark, tmp->file(), nullptr, &copied);
    if (s.ok()) s = tmp->Write(screen);
    if (s.ok()) s = copy_range(in, *mark, std::nullopt, tmp->file(), nullptr, &copied);
  }
  if (s.ok()) s = apply_patch(tmp->file(), sauce_patch(copied, last_record(in, copied), mark, screen.size()));
  if (s.ok()) s = in.Close();
  if (s.ok()) s = tmp->Commit(kNoWait);
  if (!s.ok()) return cannot_write(name, s);
  return Status();
}

Status append_file(const std::string& name, const std::string& target, std::string_view screen) {
  File file;
  if (Status s = File::Open(target, File::Mode::kAppend, &file); !s.ok()) {
    return s.code() == Code::kNotFound ? create_file(name, target, screen) : cannot_create(name, s);
  }
  FileInfo info;
  if (Status s = file.Info(&info); !s.ok()) return cannot_write(name, s);
  std::optional<std::uint64_t> mark;
  if (Status s = find_mark(file, &mark); !s.ok()) return cannot_write(name, s);

  if (!mark) {
    // Nothing to keep behind the screen: add it at the end, and on failure
    // cut the file back to its old length.
    Status s = file.Write(screen);
    if (!s.ok()) {
      (void)file.Truncate(info.size);
      return cannot_write(name, s);
    }
    if (s = file.Close(); !s.ok()) return cannot_write(name, s);
    return Status();
  }

  ReplacementFile tmp;
  if (tmp.Open(target).ok()) return rewrite(name, file, screen, PlacementMode::kAppend, mark, &tmp);
  return shift_in_place(name, target, *mark, mark, screen);
}

Status insert_file(const std::string& name, const std::string& target, std::string_view screen,
                   const PlacementOptions& options) {
  File file;
  if (Status s = File::Open(target, File::Mode::kRead, &file); !s.ok()) {
    return s.code() == Code::kNotFound ? create_file(name, target, screen) : cannot_create(name, s);
  }
  if (!is_writable(target)) return cannot_create(name, Status::Error(Code::kCannotOpen, target + ": not writable"));
  ReplacementFile tmp;
  if (tmp.Open(target).ok()) {
    if (Status s = make_scratch(options.scratch_path, target, file, /*allow_link=*/true); !s.ok()) return s;
    return rewrite(name, file, screen, PlacementMode::kInsert, std::nullopt, &tmp);
  }
  if (Status s = make_scratch(options.scratch_path, target, file, /*allow_link=*/false); !s.ok()) return s;
  std::optional<std::uint64_t> mark;
  if (Status s = find_mark(file, &mark); !s.ok()) return cannot_write(name, s);
  return shift_in_place(name, target, 0, mark, screen);
}

}  // namespace

Status place_screen(const std::string& filename, std::string_view screen, PlacementMode mode,
                    const PlacementOptions& options) {
  if (!places_screen(mode)) return Status();
  if (filename.empty()) return cannot_create(filename, Status::Error(Code::kCannotOpen, "no file has an empty name"));
  // A link is followed: the file it names is replaced and the link stays.
  const std::string target = follow_links(filename);
  const FileInfo info = file_info(target);
  if (info.exists && !info.regular) return write_special(filename, target, screen, mode);
  // The screen of every run started at once lands whole: one run at a time
  // reads, rewrites and renames in this folder.
  FolderLock lock(dir_name(target));
  switch (mode) {
    case PlacementMode::kCreate:
      return create_file(filename, target, screen);
    case PlacementMode::kAppend:
      return append_file(filename, target, screen);
    default:
      return insert_file(filename, target, screen, options);
  }
}

Status place_ansi_screen(const std::string& ansi_filename, const ScreenText& text, PlacementMode mode,
                         ScreenStyle style, const PlacementOptions& options) {
  if (!places_screen(mode)) return Status();
  return place_screen(ansi_filename, ansi_screen(style, text), mode, options);
}

Status place_ascii_screen(const std::string& ascii_filename, const ScreenText& text, PlacementMode mode,
                          const PlacementOptions& options) {
  if (!places_screen(mode)) return Status();
  return place_screen(ascii_filename, ascii_screen(text), mode, options);
}

}  // namespace yy
