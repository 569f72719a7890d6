// The command line that starts a built program in a test: the program
// itself, or, when the programs are cross-built for another machine, the
// emulator that runs them here.
#ifndef YY_TESTS_PROGRAM_COMMAND_H_
#define YY_TESTS_PROGRAM_COMMAND_H_

#include <array>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Given by the build when it cross-compiles: the emulator's command, its
// words separated by spaces, and the target machine's libfaketime, which a
// program run under faketime preloads in the emulator.
#ifndef YY_TEST_EMULATOR
#define YY_TEST_EMULATOR ""
#endif
#ifndef YY_TEST_EMULATED_FAKETIME
#define YY_TEST_EMULATED_FAKETIME ""
#endif

namespace yy {

// The emulator's words; none when the built programs run natively.
inline std::vector<std::string> emulator_command() {
  std::vector<std::string> words;
  std::istringstream in(YY_TEST_EMULATOR);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The machine an ELF file is built for (its e_machine), 0 for a file that
// is not one, such as a script.
inline unsigned elf_machine(const std::string& path) {
  std::array<unsigned char, 20> header{};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return 0;
  if (header[0] != 0x7f || header[1] != 'E' || header[2] != 'L' || header[3] != 'F') return 0;
  const bool little_endian = header[5] == 1;
  return little_endian ? header[18] | header[19] << 8 : header[19] | header[18] << 8;
}

// True when `path` is a program built for the machine this test is built
// for, which here only the emulator runs; the tools of the machine itself
// (sh, faketime) start as they are. The emulator answers /proc/self/exe
// with the test's own program.
inline bool needs_emulator(const std::string& path) {
  if (emulator_command().empty()) return false;
  static const unsigned own = elf_machine("/proc/self/exe");
  return own != 0 && elf_machine(path) == own;
}

// `argv`, a program and its arguments, as it is started here. Under
// faketime (`faketime WHEN PROGRAM ARGS...`) the emulator itself runs
// without this machine's libfaketime and the program preloads the target's,
// so that the fake clock is the one the program's own library gives. The
// semaphore that faketime shares with its children is left out: its layout
// is this machine's C library's, which a 32-bit target's does not share.
inline std::vector<std::string> program_command(const std::vector<std::string>& argv) {
  const bool faked = argv.size() >= 3 && argv[0] == "faketime";
  const std::size_t program = faked ? 2 : 0;
  if (argv.size() <= program || !needs_emulator(argv[program])) return argv;
  std::vector<std::string> command(argv.begin(), argv.begin() + static_cast<std::ptrdiff_t>(program));
  if (faked) command.insert(command.end(), {"env", "-u", "LD_PRELOAD", "-u", "FAKETIME_SHARED"});
  for (const std::string& word : emulator_command()) command.push_back(word);
  if (faked) command.insert(command.end(), {"-E", std::string("LD_PRELOAD=") + YY_TEST_EMULATED_FAKETIME});
  command.insert(command.end(), argv.begin() + static_cast<std::ptrdiff_t>(program), argv.end());
  return command;
}

// The same command as one line for sh -c, each word quoted.
inline std::string shell_command(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& word : program_command(argv)) {
    if (!line.empty()) line += ' ';
    line += '\'';
    for (char c : word) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += '\'';
  }
  return line;
}

}  // namespace yy

#endif  // YY_TESTS_PROGRAM_COMMAND_H_
