// yoreset CONFIG.CFG: the full-screen editor of the generator's configuration.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "editor/yoreset.h"
#include "console/console_model.h"
#include "terminal/terminal_session.h"

int main(int argc, char** argv) {
  std::optional<std::string> config_filename = yy::config_argument(std::vector<std::string>(argv, argv + argc));
  if (!config_filename) {
    std::fputs(yy::kNoConfigFileMessage, stdout);
    return 1;
  }
  yy::TerminalSession terminal;
  if (yy::Status opened = terminal.open(stdin, stdout, std::getenv("TERM")); !opened.ok()) {
    std::fputs(opened.message().c_str(), stderr);
    return 1;
  }
  yy::ConsoleModel console(&terminal);
  yy::Status edited = yy::run_yoreset(*config_filename, console);
  terminal.close(&console);
  // Only now, on the terminal's own screen, where it stays readable.
  if (!edited.ok()) {
    std::fputs(edited.message().c_str(), stdout);
    return 1;
  }
  return 0;
}
