// The configuration file named on the command line, which both programs
// take as their one argument, and what both print when it is missing.
#ifndef YY_FORMATS_CONFIG_ARGUMENT_H_
#define YY_FORMATS_CONFIG_ARGUMENT_H_

#include <optional>
#include <string>
#include <vector>

namespace yy {

// Shown, with exit status 1, when the configuration file is not named. Both
// programs give the generator's command line, as the DOS programs did.
inline constexpr char kNoConfigFileMessage[] = "No Config File Specified!\n\nSyntax : YOREGEN [path]filename.cfg\n";

// The configuration file named by `args` (args[0] the program), or none when
// argument 1 is absent or empty.
inline std::optional<std::string> config_argument(const std::vector<std::string>& args) {
  if (args.size() < 2 || args[1].empty()) return std::nullopt;
  return args[1];
}

}  // namespace yy

#endif  // YY_FORMATS_CONFIG_ARGUMENT_H_
