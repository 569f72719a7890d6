// The yoredb command: builds, dumps and checks history databases. The files
// named on the command line are read and written here; the output for the
// terminal is handed back.
#ifndef YY_DBTOOL_YOREDB_H_
#define YY_DBTOOL_YOREDB_H_

#include <string>
#include <vector>

namespace yy {

// Runs yoredb with `args` (args[0] the program) and returns the exit status:
// 0 done, 1 a problem with the input or a file, 2 a wrong command line.
// `out` gets what belongs on standard output, `err` the messages, with
// their control bytes shown (^[).
int run_yoredb(const std::vector<std::string>& args, std::string* out, std::string* err);

}  // namespace yy

#endif  // YY_DBTOOL_YOREDB_H_
