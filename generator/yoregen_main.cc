// yoregen CONFIG.CFG: writes today's history bulletin into the display files.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/program_path.h"
#include "generator/yoregen.h"
#include "terminal/std_console.h"

int main(int argc, char** argv) {
  yy::StdConsole console(stdout, std::getenv("TERM"));
  yy::GeneratorEnv env;
  env.console = &console;
  env.today = [] { return yy::_dos_getdate(); };
  env.program_path = yy::own_program_path(argc > 0 ? argv[0] : nullptr);
  env.report_cause = [](const std::string& cause) {
    std::fflush(stdout);  // after the operator's line, in a log that takes both
    std::fprintf(stderr, "yoregen: %s\n", cause.c_str());
  };
  return yy::run_yoregen(yy::command_line(argc, argv), env);
}
