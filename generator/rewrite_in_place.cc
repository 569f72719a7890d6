#include "generator/rewrite_in_place.h"

#include <algorithm>
#include <vector>

#include "base/checkpoint.h"
#include "formats/display_layout.h"
#include "generator/placement_failure.h"
#include "generator/stream_copy.h"

namespace yy {

using Code = Status::Code;

Status overwrite_in_place(const std::string& name, const Place& target, const FileInfo& before,
                          std::string_view screen) {
  File file;
  if (Status s = target.open(File::Mode::kWriteCreate, &file); !s.ok()) return cannot_create(name, s);
  FileInfo info;
  if (Status s = file.info(&info); !s.ok()) return cannot_write(name, s);
  if (before.exists && !info.same_file(before)) {
    return Status::error(Code::kChanged, target.path() + " was replaced while it was opened").about(name);
  }
  const std::uint64_t old_size = info.size;
  if (screen.size() > old_size) {
    if (Status s = file.write_at(old_size, screen.substr(static_cast<std::size_t>(old_size))); !s.ok()) {
      (void)file.truncate(old_size);
      return cannot_write(name, s);
    }
  }
  const auto head_size = static_cast<std::size_t>(std::min<std::uint64_t>(old_size, screen.size()));
  const std::string_view head = screen.substr(0, head_size);
  Status s = file.write_at(0, head);
  if (s.ok()) s = file.truncate(screen.size());
  if (s.ok()) s = file.close();
  if (!s.ok()) return Status::error(Code::kDamaged, s.message()).about(name);
  return Status();
}

Status shift_in_place(const std::string& name, const Place& target, const FileInfo& copied_as, std::uint64_t from,
                      std::optional<std::uint64_t> mark, std::string_view screen) {
  File file;
  if (Status s = target.open(File::Mode::kReadWrite, &file); !s.ok()) return cannot_create(name, s);
  FileInfo info;
  if (Status s = file.info(&info); !s.ok()) return cannot_write(name, s);
  // Bytes that another program wrote after the copy was made have no copy.
  if (!info.same_file(copied_as) || info.size != copied_as.size || info.modified_ns != copied_as.modified_ns) {
    return Status::error(Code::kChanged, target.path() + " changed after its copy was made").about(name);
  }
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
      if (Status s = file.read_at(src, buf.data(), k, &got); !s.ok()) return s;
      if (got != k) return Status::error(Code::kCannotRead, "the file shrank while it was moved");
      out->append(buf.data(), k);
    }
    return Status();
  };

  std::string piece;
  if (len > 0) {
    Status s = new_bytes(old_size, static_cast<std::size_t>(len), &piece);
    if (s.ok()) s = file.write_at(old_size, piece);
    if (!s.ok()) {
      // The old bytes are untouched either way; only the new end may stay.
      (void)file.truncate(old_size);
      return cannot_write(name, s);
    }
  }
  // From here on old bytes are overwritten: a failure leaves the file
  // damaged, and the scratch file is the way back.
  for (std::uint64_t end = old_size; end > from;) {
    auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, end - from));
    Status s = new_bytes(end - n, n, &piece);
    if (s.ok()) s = file.write_at(end - n, piece);
    if (!s.ok()) return Status::error(Code::kDamaged, s.message()).about(name);
    end -= n;
    checkpoint("moving");
  }
  Status s = apply_patch(file, sauce_patch(old_size, tail_record, mark, screen.size()));
  // The moved bytes are on the disk before the mark of the unfinished move goes.
  if (s.ok()) s = file.sync();
  if (s.ok()) s = file.close();
  if (!s.ok()) return Status::error(Code::kDamaged, s.message()).about(name);
  return Status();
}

}  // namespace yy
