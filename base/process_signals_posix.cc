#include "base/process_signals.h"

#include <signal.h>

namespace yy {

void ignore_file_size_signal() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Cannot fail for a valid signal that may be caught.
  (void)::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace yy
