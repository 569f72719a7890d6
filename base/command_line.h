// The program's command-line arguments as the programs take all text: on
// Windows each argument is read as the system holds it (UTF-16) and turned
// into CP437 through the one CP437 table, as a DOS program got it; elsewhere
// the arguments are the bytes given.
#ifndef YY_BASE_COMMAND_LINE_H_
#define YY_BASE_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace yy {

// The arguments of `main`, the program's name first.
std::vector<std::string> command_line(int argc, char** argv);

}  // namespace yy

#endif  // YY_BASE_COMMAND_LINE_H_
