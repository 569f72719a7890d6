// The generator's command line: its options, in any order before the
// configuration file, and what is left after them.
#ifndef YY_GENERATOR_COMMAND_OPTIONS_H_
#define YY_GENERATOR_COMMAND_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

namespace yy {

inline constexpr char kPreviewOption[] = "--preview";
inline constexpr char kRawOption[] = "--raw";
inline constexpr char kPngOption[] = "--png";
inline constexpr char kDatabaseOption[] = "--database";
inline constexpr char kOnceOption[] = "--once";
inline constexpr char kDateOption[] = "--date";

struct CommandOptions {
  bool preview = false;
  bool raw = false;                     // the preview's bytes as placed
  std::optional<std::string> png;       // the preview drawn as this picture
  std::optional<std::string> database;  // read instead of the one beside the program
  bool once = false;                    // no second copy of the same screen
  std::optional<std::string> date;      // the day to place, as given
  // The program, then the arguments after the options: the configuration
  // file first.
  std::vector<std::string> args;
  // The options do not go together (a preview's with a run's), or one
  // lacks its value: a wrong command line.
  bool wrong = false;
};

// The options at the front of `args` (args[0] the program), each word
// exactly one of the options above, "--database", "--png" and "--date" with
// the word after them as their value; the first other word ends them.
// "--database" and "--date" as the last word get an empty value, which
// names no file and no day.
CommandOptions parse_command_options(const std::vector<std::string>& args);

}  // namespace yy

#endif  // YY_GENERATOR_COMMAND_OPTIONS_H_
