#include "generator/scratch_file.h"

#include "base/file_system.h"
#include "base/signal_cleanup.h"
#include "base/temporary_name.h"
#include "generator/placement_failure.h"
#include "generator/stream_copy.h"

namespace yy {
namespace {

using Code = Status::Code;

// Beside the scratch file while a display file is rewritten in place.
constexpr char kUnfinishedSuffix[] = ".unfinished";

// The mark left beside the scratch file while a display file is rewritten
// in place: the display file's path, then its device and inode.
std::string unfinished_mark_text(const Place& target, const FileInfo& info) {
  return target.path() + "\n" + std::to_string(info.device) + " " + std::to_string(info.inode) + "\n";
}

}  // namespace

Status make_scratch(const Place& scratch, const Place& target, const File& in, bool allow_link,
                    ReplacementFile::Flush flush) {
  const std::string& scratch_name = scratch.path();
  if (allow_link && scratch.folder.allows_replacing(scratch.name) && target.folder.allows_replacing(target.name)) {
    FileInfo linked_file;
    if (Status s = in.info(&linked_file); !s.ok()) return cannot_write(scratch_name, s);
    for (int tries = 0; tries < 8; ++tries) {
      const std::string name = temporary_name_for(scratch.name, scratch.folder.name_limit());
      // A signal waits until the new name is the scratch file's or gone again.
      SignalsHeld held;
      Status linked = target.folder.link(target.name, scratch.folder, name);
      if (linked.ok()) {
        // The name links what stood at the display file's place then: only
        // the file that was opened may become the copy.
        Status renamed = scratch.folder.entry_info(name).same_file(linked_file)
                             ? scratch.folder.rename(name, scratch.folder, scratch.name)
                             : Status::error(Code::kChanged, target.path() + " changed while it was linked");
        // A rename between two names of one file does nothing: the new name stays.
        if (!renamed.ok() || scratch.folder.entry_info(name).exists) (void)scratch.folder.remove(name);
        if (renamed.code() == Code::kChanged) return renamed.about(target.path());
        if (!renamed.ok()) return cannot_create(scratch_name, renamed);
        return Status();
      }
      if (linked.code() != Code::kBusy) break;  // another file system, or links not allowed: copy
    }
  }
  ReplacementFile copy;
  if (Status s = copy.open(scratch); !s.ok()) return cannot_create(scratch_name, s);
  std::uint64_t copied = 0;
  Status s = copy_range(in, 0, std::nullopt, copy.file(), nullptr, &copied);
  if (s.ok()) s = copy.commit_as(in, flush);
  if (!s.ok()) return cannot_write(scratch_name, s);
  return Status();
}

Status mark_unfinished(const Place& scratch, const Place& target, const FileInfo& info) {
  const std::string mark = scratch.name + kUnfinishedSuffix;
  File file;
  Status s = scratch.folder.open_file(mark, File::Mode::kCreateNew, &file);
  if (s.ok()) s = file.write(unfinished_mark_text(target, info));
  if (s.ok()) s = file.sync();
  if (s.ok()) s = file.close();
  if (s.ok()) s = scratch.folder.sync();
  if (!s.ok()) {
    (void)scratch.folder.remove(mark);
    return cannot_create(scratch.folder.path_of(mark), s);
  }
  return Status();
}

Status clear_unfinished(const Place& scratch) {
  Status s = scratch.folder.remove(scratch.name + kUnfinishedSuffix);
  if (s.ok()) s = scratch.folder.sync();
  return s;
}

Status check_unfinished(const Place& scratch, bool touches_copy, const std::vector<FileInfo>& files) {
  File file;
  if (!scratch.folder.open_file(scratch.name + kUnfinishedSuffix, File::Mode::kReadFile, &file).ok()) return Status();
  std::string text(4096, '\0');
  std::size_t got = 0;
  if (!file.read_at(0, text.data(), text.size(), &got).ok()) got = 0;
  text.resize(got);
  const std::string damaged = text.substr(0, text.find('\n'));
  bool touches = touches_copy;
  for (const FileInfo& info : files) {
    const std::string ids = "\n" + std::to_string(info.device) + " " + std::to_string(info.inode) + "\n";
    if (info.exists && text.find(ids) != std::string::npos) touches = true;
  }
  if (!touches) return Status();
  return Status::error(Code::kUnfinished, "an earlier run was stopped while it rewrote " + damaged + " in place")
      .about(damaged.empty() ? scratch.path() : damaged);
}

std::string unfinished_mark_path(const std::string& scratch_path) { return scratch_path + kUnfinishedSuffix; }

}  // namespace yy
