// Windows has no file-size limit signal: a write past any limit fails like
// every other failed write.
#include "base/process_signals.h"

namespace yy {

void ignore_file_size_signal() {}

}  // namespace yy
