#include "base/command_line.h"

namespace yy {

std::vector<std::string> command_line(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

}  // namespace yy
