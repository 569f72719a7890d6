#include "base/replacement_file.h"

#include <vector>

#include "base/file_system.h"
#include "base/signal_cleanup.h"

namespace yy {
namespace {

using Code = Status::Code;

// Tries of a fresh name before giving up: a name is taken only by a file of
// the same pattern made at the same moment.
constexpr int kNameTries = 16;

}  // namespace

ReplacementFile::~ReplacementFile() { abandon(); }

Status ReplacementFile::open(const std::string& target) {
  abandon();
  target_ = target;
  if (!sticky_folder_allows_replacing(target)) {
    return Status::error(Code::kCannotOpen,
                         "replace " + target + ": the folder's sticky bit keeps another user's file in place");
  }
  Status s;
  for (int i = 0; i < kNameTries; ++i) {
    std::string name = temporary_name_beside(target);
    SignalsHeld held;  // the file is on the removal list before a signal can end the run
    s = File::open(name, File::Mode::kCreateNew, &file_);
    if (s.ok()) {
      temp_path_ = name;
      signal_slot_ = remove_on_signal(temp_path_);
      return s;
    }
    if (!link_info(name).exists) break;  // not a clash of names: the folder refuses
  }
  return s.context("create a temporary file beside " + target);
}

Status ReplacementFile::commit(Flush flush, const std::function<Status()>& still_current) {
  if (!file_.is_open()) return Status::error(Code::kCannotWrite, "no temporary file for " + target_);
  // link_info: a link standing at the target's place is replaced, and lends nothing.
  const FileInfo old = link_info(target_);
  FileInfo fresh;
  fresh.mode = new_file_mode();
  fresh.owner = fresh.group = static_cast<std::uint32_t>(-1);
  Status s = old.regular ? file_.take_attributes(old, target_) : file_.take_attributes(fresh, "");
  if (!s.ok()) {
    abandon();
    return s;
  }
  return Finish(flush, still_current);
}

Status ReplacementFile::commit_as(const std::string& model, Flush flush) {
  if (!file_.is_open()) return Status::error(Code::kCannotWrite, "no temporary file for " + target_);
  FileInfo like = file_info(model);
  like.mode &= 0777;
  Status s = like.regular ? file_.take_attributes(like, model)
                          : Status::error(Code::kCannotRead, "stat " + model + ": no longer a file");
  if (!s.ok()) {
    abandon();
    return s;
  }
  return Finish(flush, {});
}

Status ReplacementFile::Finish(Flush flush, const std::function<Status()>& still_current) {
  Status s;
  if (flush == Flush::kToDisk) s = file_.sync();
  if (s.ok()) s = file_.close();
  if (s.ok() && still_current) s = still_current();
  SignalsHeld held;  // no signal removes the name once the rename made it the target's
  if (s.ok()) s = rename_file(temp_path_, target_);
  if (!s.ok()) {
    abandon();
    return s;
  }
  temp_path_.clear();
  keep_on_signal(signal_slot_);
  signal_slot_ = -1;
  return Status();
}

void ReplacementFile::abandon() {
  if (file_.is_open()) {
    Status ignored = file_.close();
    (void)ignored;
  }
  if (!temp_path_.empty()) {
    Status ignored = remove_file(temp_path_);
    (void)ignored;
    temp_path_.clear();
  }
  keep_on_signal(signal_slot_);
  signal_slot_ = -1;
}

Status replace_file(const std::string& path, std::string_view bytes) {
  std::string target;
  if (Status s = follow_links(path, &target); !s.ok()) return s;
  const FileInfo info = file_info(target);
  if (info.exists && info.directory) return Status::error(Code::kCannotOpen, "replace " + target + ": a folder");
  if (info.exists && !info.regular) {
    // A device or FIFO: renaming a file over it would put a plain file in its place.
    File device;
    if (Status s = File::open(target, File::Mode::kWriteDevice, &device); !s.ok()) return s;
    Status s = device.write(bytes);
    if (s.ok()) s = device.close();
    return s;
  }
  ReplacementFile file;
  Status s = file.open(target);
  if (s.ok()) s = file.write(bytes);
  if (s.ok()) s = file.commit();
  return s;
}

void remove_stale_replacements(const std::string& target) {
  const std::string dir = dir_name(target);
  std::vector<std::string> names;
  if (!list_folder(dir, &names).ok()) return;
  for (const std::string& name : names) {
    if (!is_temporary_name_for(target, name)) continue;
    // Its name's check tells it from a file someone named alike.
    const std::string path = join_path(dir, name);
    const FileInfo info = link_info(path);
    if (!info.regular || !is_own_file(info)) continue;  // never another user's file
    Status ignored = remove_file(path);
    (void)ignored;
  }
}

}  // namespace yy
