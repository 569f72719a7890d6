// Replacing a file whole and safely: new contents go to a temporary file
// beside it, which is then renamed over it, so the old file stays intact
// until the new one is complete.
#ifndef YY_BASE_REPLACEMENT_FILE_H_
#define YY_BASE_REPLACEMENT_FILE_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/folder.h"
#include "base/status.h"

namespace yy {

// A temporary file beside a target, renamed over the target by Commit and
// removed when dropped uncommitted, or when SIGTERM, SIGINT or SIGHUP ends
// the process first.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  // Creates the temporary file (exclusively, with an unpredictable name) in
  // the folder of `target`, beside its name. Whatever stands at that name
  // when the rename comes is replaced, a link too. Fails, as a folder that
  // takes no new file does, where the folder's sticky bit would refuse the
  // rename.
  Status open(const Place& target);

  File& file() { return file_; }

  Status write(std::string_view bytes) { return file_.write(bytes); }

  // Whether Commit waits until the new contents and their name are on the disk.
  enum class Flush { kToDisk, kNoWait };

  // Gives the file the owner, group, extended attributes, access control
  // list and mode of `old`, the target's file as the caller opened it (a new
  // file's mode when there is none), flushes it and then, after the rename,
  // its folder to the disk when asked, closes it and renames it over the
  // target. `still_current`, when given, is asked last before the rename;
  // its failure abandons the file instead.
  Status commit(const File* old, Flush flush = Flush::kToDisk, const std::function<Status()>& still_current = {});
  // Commit for a copy of the open file `model`: the new file gets the owner,
  // group, extended attributes, access control list and permission bits of
  // `model` (set-id bits left out) instead of the target's, so that the copy
  // grants no one more than `model` does.
  Status commit_as(const File& model, Flush flush);

  // Closes and removes the temporary file.
  void abandon();
  // Closes the temporary file and leaves it where it is, off the removal
  // list; gives its path.
  std::string keep();

 private:
  Status finish(Flush flush, const std::function<Status()>& still_current);

  File file_;
  Place target_;
  std::string temp_name_;  // in the target's folder
  int signal_slot_ = -1;
};

// What replace_file does with a file that has other names (hard links).
enum class OtherNames {
  kSplit,  // the new file takes this name alone; the others keep the old contents
  // Every name sees the new contents: the file is rewritten where it stands,
  // ending signals held meanwhile, with a flushed copy of the old contents
  // beside it until the rewrite is on the disk; a failed rewrite puts the
  // old contents back, or, when it cannot, leaves the copy and names it.
  kKeep,
};

// Replaces the file `path` names (links followed) with `bytes`, the file
// and then its name flushed to the disk. A device or FIFO there is written
// in place, never replaced; a FIFO that nothing reads fails at once. A file
// this process may not write is left as it is (kCannotOpen), and so is one
// of `kept_out` (the files the bytes were made from, as their descriptors
// described them): it is judged on the file opened there and, last before
// the rename, on what stands at the name, whatever name it had when the
// caller looked (kInvalid, and its index in `*kept`, when given).
// `*replaced`, when given, gets the file that stood at the place, as its
// descriptor described it when opened (`exists` false where none stood).
Status replace_file(const std::string& path, std::string_view bytes, OtherNames other_names = OtherNames::kSplit,
                    const std::vector<FileInfo>& kept_out = {}, std::size_t* kept = nullptr,
                    FileInfo* replaced = nullptr);

// Removes what killed replacements of the file at `target` left beside it:
// temporary files of its naming pattern owned by this process's user. Only
// for a caller that holds the folder's lock, so that no live replacement is
// among them.
void remove_stale_replacements(const Place& target);
// The same for the files named `targets` in `folder`, its names listed once.
void remove_stale_replacements(const Folder& folder, const std::vector<std::string>& targets);

}  // namespace yy

#endif  // YY_BASE_REPLACEMENT_FILE_H_
