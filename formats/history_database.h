// The history database file: where it lies beside the program, and reading
// the record of one day from it.
#ifndef YY_FORMATS_HISTORY_DATABASE_H_
#define YY_FORMATS_HISTORY_DATABASE_H_

#include <string>
#include <string_view>

#include "base/file.h"
#include "base/status.h"
#include "formats/history_record.h"

namespace yy {

// The path of the file `base`.`ext`, upper case, in the folder of
// `input_path` (the program's own path); the folder keeps its case.
std::string find_dbase(std::string_view base, std::string_view ext, const std::string& input_path);

// The database, held open for the whole run.
class HistoryDatabase {
 public:
  HistoryDatabase() = default;
  HistoryDatabase(const HistoryDatabase&) = delete;
  HistoryDatabase& operator=(const HistoryDatabase&) = delete;

  // Opens the file for reading; a folder is no database.
  Status open(const std::string& path);

  // Record number `index` in `*out`; all zero when the file is too short to
  // hold it. Any other failure to read (the file a folder, an I/O error)
  // is a failure, not a missing record.
  Status read(int index, recordstruct* out) const;
  // Record number `index`; all zero when it cannot be read.
  recordstruct read(int index) const;

 private:
  File datafile_;
};

}  // namespace yy

#endif  // YY_FORMATS_HISTORY_DATABASE_H_
