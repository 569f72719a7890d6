// Removal of the temporary files a process is writing when SIGTERM, SIGINT
// or SIGHUP ends it: the handler removes them and the signal then ends the
// process as it would have. A signal the process ignores or handles itself
// is left as it is.
#ifndef YY_BASE_SIGNAL_CLEANUP_H_
#define YY_BASE_SIGNAL_CLEANUP_H_

#include <memory>
#include <string>

namespace yy {

// Puts `path` on the list removed by those signals; returns its place on the
// list, or -1 when the list is full or the path too long (it is then only
// left behind by such a signal). Called while a SignalsHeld holds them, so
// that the file is on the list before a signal can end the process.
int remove_on_signal(const std::string& path);

// Takes the entry `slot` (from remove_on_signal) off the list; -1 is no entry.
void keep_on_signal(int slot);

// Holds those signals back while alive (they arrive when it ends), so that
// a file is never made between the signal and its place on the list.
class SignalsHeld {
 public:
  SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld();

 private:
  // What the system's side keeps while they are held: on POSIX systems the
  // signal mask from before.
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace yy

#endif  // YY_BASE_SIGNAL_CLEANUP_H_
