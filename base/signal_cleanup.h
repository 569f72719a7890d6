// Removal of the temporary files a process is writing when SIGTERM, SIGINT
// or SIGHUP ends it: the handler removes them and the signal then ends the
// process as it would have. A signal the process ignores or handles itself
// is left as it is.
#ifndef YY_BASE_SIGNAL_CLEANUP_H_
#define YY_BASE_SIGNAL_CLEANUP_H_

#include <string>

namespace yy {

// Puts `path` on the list removed by those signals; returns its place on the
// list, or -1 when the list is full or the path too long (it is then only
// left behind by such a signal).
int remove_on_signal(const std::string& path);

// Takes the entry `slot` (from remove_on_signal) off the list; -1 is no entry.
void keep_on_signal(int slot);

}  // namespace yy

#endif  // YY_BASE_SIGNAL_CLEANUP_H_
