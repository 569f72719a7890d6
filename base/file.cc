// What the file layer does the same on every system.
#include "base/file.h"

#include <algorithm>

namespace yy {

Status File::info_when_opened(FileInfo* out) const {
  if (!opened_) return info(out);
  *out = *opened_;
  return Status();
}

Status read_file_prefix(const std::string& path, std::size_t limit, std::string* bytes, std::uint64_t* size,
                        File::Mode mode, FileInfo* opened) {
  File file;
  if (Status s = File::open(path, mode, &file); !s.ok()) return s;
  FileInfo info;
  if (Status s = file.info_when_opened(&info); !s.ok()) return s;
  if (opened != nullptr) *opened = info;
  bytes->clear();
  std::string chunk(std::min<std::size_t>(limit, 1 << 16), '\0');
  while (bytes->size() < limit) {
    std::size_t got = 0;
    const std::size_t want = std::min(chunk.size(), limit - bytes->size());
    if (Status s = file.read(chunk.data(), want, &got); !s.ok()) return s;
    if (got == 0) break;
    bytes->append(chunk, 0, got);
    if (got < want) break;
  }
  *size = info.regular ? std::max<std::uint64_t>(info.size, bytes->size()) : bytes->size();
  return Status();
}

}  // namespace yy
