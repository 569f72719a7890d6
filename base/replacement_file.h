// Replacing a file whole and safely: new contents go to a temporary file
// beside it, which is then renamed over it, so the old file stays intact
// until the new one is complete.
#ifndef YY_BASE_REPLACEMENT_FILE_H_
#define YY_BASE_REPLACEMENT_FILE_H_

#include <functional>
#include <string>
#include <string_view>

#include "base/file.h"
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
  // the folder of `target`. A link at `target` itself is replaced, not
  // followed: callers that mean the file it names pass what follow_links
  // gives. Fails, as a folder that takes no new file does, where the
  // folder's sticky bit would refuse the rename.
  Status open(const std::string& target);

  File& file() { return file_; }
  const std::string& temp_path() const { return temp_path_; }

  Status write(std::string_view bytes) { return file_.write(bytes); }

  // Whether Commit waits until the new contents are on the disk.
  enum class Flush { kToDisk, kNoWait };

  // Gives the file the target's owner, group, extended attributes, access
  // control list and mode (a new file's mode when there is no target),
  // flushes it to the disk when asked, closes it and renames it over the
  // target. `still_current`, when given, is asked last before the rename;
  // its failure abandons the file instead.
  Status commit(Flush flush = Flush::kToDisk, const std::function<Status()>& still_current = {});
  // Commit for a copy of the file `model`: the new file gets the owner,
  // group, extended attributes, access control list and permission bits of
  // `model` (set-id bits left out) instead of the target's, so that the copy
  // grants no one more than `model` does.
  Status commit_as(const std::string& model, Flush flush);

  // Closes and removes the temporary file.
  void abandon();

 private:
  Status Finish(Flush flush, const std::function<Status()>& still_current);

  File file_;
  std::string target_;
  std::string temp_path_;
  int signal_slot_ = -1;
};

// Replaces the file `path` names (links followed) with `bytes`, flushed to
// the disk before the rename. A device or FIFO there is written in place,
// never replaced; a FIFO that nothing reads fails at once.
Status replace_file(const std::string& path, std::string_view bytes);

// Removes what killed replacements of `target` left beside it: temporary
// files of its naming pattern owned by this process's user. Only for a
// caller that holds the folder's lock, so that no live replacement is
// among them.
void remove_stale_replacements(const std::string& target);

}  // namespace yy

#endif  // YY_BASE_REPLACEMENT_FILE_H_
