// Replacing a file whole and safely: new contents go to a temporary file
// beside it, which is then renamed over it, so the old file stays intact
// until the new one is complete.
#ifndef YY_BASE_REPLACEMENT_FILE_H_
#define YY_BASE_REPLACEMENT_FILE_H_

#include <string>
#include <string_view>

#include "base/file.h"
#include "base/status.h"

namespace yy {

// A temporary file beside a target, renamed over the target by Commit and
// removed when dropped uncommitted.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  // Creates the temporary file (exclusively, with an unpredictable name) in
  // the folder of `target`. A link at `target` itself is replaced, not
  // followed: callers that mean the file it names pass follow_links(path).
  Status Open(const std::string& target);

  File& file() { return file_; }
  const std::string& temp_path() const { return temp_path_; }

  Status Write(std::string_view bytes) { return file_.Write(bytes); }

  // Whether Commit waits until the new contents are on the disk.
  enum class Flush { kToDisk, kNoWait };

  // Gives the file the target's permission bits and owner (or a new file's
  // mode when there is no target), flushes it to the disk when asked,
  // closes it and renames it over the target.
  Status Commit(Flush flush = Flush::kToDisk);

  // Closes and removes the temporary file.
  void Abandon();

 private:
  File file_;
  std::string target_;
  std::string temp_path_;
};

// Replaces the file `path` names (links followed) with `bytes`, flushed to
// the disk before the rename.
Status replace_file(const std::string& path, std::string_view bytes);

}  // namespace yy

#endif  // YY_BASE_REPLACEMENT_FILE_H_
