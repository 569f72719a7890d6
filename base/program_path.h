// Where the running program's own file lies.
#ifndef YY_BASE_PROGRAM_PATH_H_
#define YY_BASE_PROGRAM_PATH_H_

#include <string>

namespace yy {

// The real path of the running executable (/proc/self/exe); when that cannot
// be read, `argv0` resolved against the PATH and the current folder.
std::string own_program_path(const char* argv0);

}  // namespace yy

#endif  // YY_BASE_PROGRAM_PATH_H_
