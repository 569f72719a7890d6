// How the programs meet the signals that would otherwise end them in the
// middle of a write.
#ifndef YY_BASE_PROCESS_SIGNALS_H_
#define YY_BASE_PROCESS_SIGNALS_H_

namespace yy {

// Ignores SIGXFSZ, so that a write past the file-size limit (`ulimit -f`)
// fails with EFBIG and is reported like any failed write, instead of killing
// the process with a cut file and its temporary file left behind. Called
// first thing in main.
void ignore_file_size_signal();

}  // namespace yy

#endif  // YY_BASE_PROCESS_SIGNALS_H_
