#include "base/replacement_file.h"

#include "base/file_system.h"

namespace yy {
namespace {

// Tries of a fresh name before giving up: a name is taken only by a file of
// the same pattern made at the same moment.
constexpr int kNameTries = 16;

}  // namespace

ReplacementFile::~ReplacementFile() { Abandon(); }

Status ReplacementFile::Open(const std::string& target) {
  Abandon();
  target_ = target;
  Status s;
  for (int i = 0; i < kNameTries; ++i) {
    std::string name = temporary_name_beside(target);
    s = File::Open(name, File::Mode::kCreateNew, &file_);
    if (s.ok()) {
      temp_path_ = name;
      return s;
    }
    if (!link_info(name).exists) break;  // not a clash of names: the folder refuses
  }
  return s.context("create a temporary file beside " + target);
}

Status ReplacementFile::Commit(Flush flush) {
  if (!file_.is_open()) return Status::Error(Status::Code::kCannotWrite, "no temporary file for " + target_);
  // link_info: a link standing at the target's place is replaced, and lends nothing.
  const FileInfo old = link_info(target_);
  Status s = old.regular ? file_.TakeAttributes(old.mode, old.owner, old.group)
                         : file_.TakeAttributes(new_file_mode(), static_cast<std::uint32_t>(-1),
                                                static_cast<std::uint32_t>(-1));
  if (s.ok() && flush == Flush::kToDisk) s = file_.Sync();
  if (s.ok()) s = file_.Close();
  if (s.ok()) s = rename_file(temp_path_, target_);
  if (!s.ok()) {
    Abandon();
    return s;
  }
  temp_path_.clear();
  return Status();
}

void ReplacementFile::Abandon() {
  if (file_.is_open()) {
    Status ignored = file_.Close();
    (void)ignored;
  }
  if (!temp_path_.empty()) {
    Status ignored = remove_file(temp_path_);
    (void)ignored;
    temp_path_.clear();
  }
}

Status replace_file(const std::string& path, std::string_view bytes) {
  ReplacementFile file;
  Status s = file.Open(follow_links(path));
  if (s.ok()) s = file.Write(bytes);
  if (s.ok()) s = file.Commit();
  return s;
}

}  // namespace yy
