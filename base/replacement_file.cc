#include "base/replacement_file.h"

#include <algorithm>
#include <vector>

#include "base/checkpoint.h"
#include "base/file_system.h"
#include "base/signal_cleanup.h"
#include "base/temporary_name.h"

namespace yy {
namespace {

using Code = Status::Code;

// Tries of a fresh name before giving up: a name is taken only by a file of
// the same pattern made at the same moment.
constexpr int kNameTries = 16;

// The attributes of a file made new: 0666 less the umask, the runner's own.
FileInfo fresh_file() {
  FileInfo fresh;
  fresh.mode = new_file_mode();
  fresh.owner = fresh.group = static_cast<std::uint32_t>(-1);
  return fresh;
}

// All of the open file `file`.
Status read_whole(const File& file, std::uint64_t size, std::string* out) {
  out->assign(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < out->size()) {
    std::size_t got = 0;
    if (Status s = file.read_at(done, out->data() + done, out->size() - done, &got); !s.ok()) return s;
    if (got == 0) break;  // cut short meanwhile: what there is
    done += got;
  }
  out->resize(done);
  return Status();
}

// `bytes` as the whole of the open file `file`, on the disk.
Status write_whole(File& file, std::string_view bytes) {
  Status s = file.write_at(0, bytes);
  if (s.ok()) s = file.truncate(bytes.size());
  if (s.ok()) s = file.sync();
  return s;
}

// The file at `place`, open in `old`, rewritten where it stands with
// `bytes`, so that each of its names sees them; see OtherNames::kKeep.
Status rewrite_in_place(const Place& place, File& old, std::uint64_t size, std::string_view bytes) {
  std::string before;
  if (Status s = read_whole(old, size, &before); !s.ok()) return s;
  ReplacementFile copy;
  Status s = copy.open(place);
  if (s.ok()) s = copy.write(before);
  if (s.ok()) s = copy.file().sync();
  if (!s.ok()) return s.context("keep a copy of " + place.path() + " before rewriting it");
  {
    SignalsHeld held;  // an ending signal waits until the file is whole again
    s = write_whole(old, bytes);
    if (!s.ok() && !write_whole(old, before).ok()) {
      return s.context("rewrite " + place.path() + " in place; its old contents are in " + copy.keep());
    }
  }
  copy.abandon();
  if (s.ok()) s = old.close();
  return s;
}

}  // namespace

ReplacementFile::~ReplacementFile() { abandon(); }

Status ReplacementFile::open(const Place& target) {
  abandon();
  target_ = target;
  if (!target.folder.allows_replacing(target.name)) {
    return Status::error(Code::kCannotOpen,
                         "replace " + target.path() + ": the folder's sticky bit keeps another user's file in place");
  }
  Status s;
  for (int i = 0; i < kNameTries; ++i) {
    const std::string name = temporary_name_for(target.name, target.folder.name_limit());
    SignalsHeld held;  // the file is on the removal list before a signal can end the run
    s = target.folder.open_file(name, File::Mode::kCreateNew, &file_);
    if (s.ok()) {
      temp_name_ = name;
      signal_slot_ = remove_on_signal(target.folder.path_of(name));
      checkpoint("created");
      return s;
    }
    if (!target.folder.entry_info(name).exists) break;  // not a clash of names: the folder refuses
  }
  return s.context("create a temporary file beside " + target.path());
}

Status ReplacementFile::commit(const File* old, Flush flush, const std::function<Status()>& still_current) {
  if (!file_.is_open()) return Status::error(Code::kCannotWrite, "no temporary file for " + target_.path());
  // The umask is asked only for a new file: an old one gives its own mode.
  FileInfo like;
  Status s;
  if (old != nullptr) {
    s = old->info(&like);
  } else {
    like = fresh_file();
  }
  if (s.ok()) s = file_.take_attributes(like, old);
  if (!s.ok()) {
    abandon();
    return s;
  }
  return finish(flush, still_current);
}

Status ReplacementFile::commit_as(const File& model, Flush flush) {
  if (!file_.is_open()) return Status::error(Code::kCannotWrite, "no temporary file for " + target_.path());
  FileInfo like;
  Status s = model.info(&like);
  like.mode &= 0777;
  if (s.ok()) s = file_.take_attributes(like, &model);
  if (!s.ok()) {
    abandon();
    return s;
  }
  return finish(flush, {});
}

Status ReplacementFile::finish(Flush flush, const std::function<Status()>& still_current) {
  FileInfo mine;
  Status s = file_.info(&mine);
  if (s.ok() && flush == Flush::kToDisk) s = file_.sync();
  if (s.ok()) s = file_.close();
  if (s.ok() && still_current) s = still_current();
  // Only the file this run made is renamed: one put at its name since (by
  // the folder's owner, or anyone in a folder without the sticky bit) is not.
  if (s.ok() && !target_.folder.entry_info(temp_name_).same_file(mine)) {
    s = Status::error(Code::kChanged, target_.folder.path_of(temp_name_) + " was replaced before its rename");
  }
  {
    SignalsHeld held;  // no signal removes the name once the rename made it the target's
    if (s.ok()) s = target_.folder.rename(temp_name_, target_.folder, target_.name);
    if (!s.ok()) {
      abandon();
      return s;
    }
    temp_name_.clear();
    keep_on_signal(signal_slot_);
    signal_slot_ = -1;
  }
  // The new name survives a power loss only once the folder is on the disk too.
  if (flush == Flush::kToDisk) return target_.folder.sync();
  return Status();
}

std::string ReplacementFile::keep() {
  if (file_.is_open()) {
    Status ignored = file_.close();
    (void)ignored;
  }
  keep_on_signal(signal_slot_);
  signal_slot_ = -1;
  std::string kept = temp_name_.empty() ? std::string() : target_.folder.path_of(temp_name_);
  temp_name_.clear();
  return kept;
}

void ReplacementFile::abandon() {
  if (file_.is_open()) (void)file_.close();
  if (!temp_name_.empty()) {
    (void)target_.folder.remove(temp_name_);
    temp_name_.clear();
  }
  keep_on_signal(signal_slot_);
  signal_slot_ = -1;
}

Status replace_file(const std::string& path, std::string_view bytes, OtherNames other_names,
                    const std::vector<FileInfo>& kept_out, std::size_t* kept, FileInfo* replaced) {
  if (replaced != nullptr) *replaced = FileInfo{};
  Place place;
  if (Status s = find_place(path, &place); !s.ok()) return s;
  // Refuses `there`, what the place holds, when it is one of `kept_out`.
  auto refuse_kept = [&](const FileInfo& there) -> Status {
    for (std::size_t i = 0; i < kept_out.size(); ++i) {
      if (!there.same_file(kept_out[i])) continue;
      if (kept != nullptr) *kept = i;
      return Status::error(Code::kInvalid, "replace " + place.path() + ": one of the files it is made from");
    }
    return Status();
  };
  const FileInfo found = place.info();
  checkpoint("found");
  if (found.exists && found.directory)
    return Status::error(Code::kCannotOpen, "replace " + place.path() + ": a folder");
  if (found.exists && !found.regular && !found.symlink) {
    // A device or FIFO: renaming a file over it would put a plain file in its place.
    File device;
    if (Status s = place.open(File::Mode::kWriteDevice, &device); !s.ok()) return s;
    FileInfo opened;
    if (Status s = device.info(&opened); !s.ok()) return s;
    if (Status s = refuse_kept(opened); !s.ok()) return s;
    if (replaced != nullptr) *replaced = opened;
    Status s = device.write(bytes);
    if (s.ok()) s = device.close();
    return s;
  }
  // The file as it stands, opened as a writer would open it: one that may
  // not be written is not replaced either, and its descriptor lends the new
  // file its attributes.
  File old;
  if (found.exists) {
    // Read too where it may be rewritten in place, for the copy.
    const File::Mode mode = other_names == OtherNames::kKeep ? File::Mode::kReadWrite : File::Mode::kWrite;
    if (Status s = place.open(mode, &old); !s.ok()) return s;
    FileInfo opened;
    if (Status s = old.info_when_opened(&opened); !s.ok()) return s;
    if (Status s = refuse_kept(opened); !s.ok()) return s;
    if (!opened.same_file(found)) return Status::error(Code::kChanged, place.path() + " changed while it was opened");
    if (replaced != nullptr) *replaced = opened;
    if (other_names == OtherNames::kKeep && opened.regular && opened.links > 1) {
      return rewrite_in_place(place, old, opened.size, bytes);
    }
  }
  ReplacementFile file;
  Status s = file.open(place);
  if (s.ok()) s = file.write(bytes);
  // The old file is closed before the rename: Windows renames over no open
  // file. The name is looked at once more then, for a file linked to it
  // where none stood or since the old one was opened.
  auto still_current = [&]() -> Status {
    Status closed = old.close();
    return closed.ok() ? refuse_kept(place.info()) : closed;
  };
  if (s.ok()) s = file.commit(old.is_open() ? &old : nullptr, ReplacementFile::Flush::kToDisk, still_current);
  return s;
}

void remove_stale_replacements(const Place& target) { remove_stale_replacements(target.folder, {target.name}); }

void remove_stale_replacements(const Folder& folder, const std::vector<std::string>& targets) {
  std::vector<std::string> names;
  if (!folder.list(&names).ok()) return;
  for (const std::string& name : names) {
    // Its name's check tells it from a file someone named alike.
    const bool stale = std::any_of(targets.begin(), targets.end(), [&](const std::string& target) {
      return is_temporary_name_for(target, name, folder.name_limit());
    });
    if (!stale) continue;
    const FileInfo info = folder.entry_info(name);
    if (!info.regular || !is_own_file(info)) continue;  // never another user's file
    (void)folder.remove(name);
  }
}

}  // namespace yy
