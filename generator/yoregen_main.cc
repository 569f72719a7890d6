// yoregen CONFIG.CFG: writes today's history bulletin into the display files;
// yoregen --preview CONFIG.CFG [YYYY-MM-DD] shows a day's screens instead.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/console_text_output.h"
#include "base/platform.h"
#include "base/process_signals.h"
#include "base/program_path.h"
#include "base/standard_descriptors.h"
#include "generator/yoregen.h"
#include "terminal/std_console.h"

int main(int argc, char** argv) {
  yy::occupy_closed_standard_descriptors();
  yy::ignore_file_size_signal();
  // Standard output is the run's report: a reader that goes away must not
  // end the run, which reports the loss at its end.
  yy::ignore_broken_pipe_signal();
  yy::StdConsole console(stdout, std::getenv("TERM"));
  yy::GeneratorEnv env;
  env.console = &console;
  env.today = [](yy::dosdate_t* date) { return yy::_dos_getdate(date); };
  // Where file names are UTF-8, a configured path's CP437 letters name the
  // file by their UTF-8 form. The locale is loaded only when a path asks.
  env.utf8_file_names = yy::locale_is_utf8;
  env.program_path = yy::own_program_path(argc > 0 ? argv[0] : nullptr);
  if (auto wait = yy::lock_wait_from(std::getenv(yy::kLockWaitVariable))) env.placement.lock_wait = *wait;
  env.report_cause = [&console](const std::string& cause) {
    // After the operator's line, in a log that takes both; a failure to
    // send it is reported at the end of the run.
    (void)console.flush();
    std::fprintf(stderr, "yoregen: %s\n", cause.c_str());
  };
  const std::vector<std::string> args = yy::command_line(argc, argv);
  // The banner, the messages' CP437 names and the preview's colours and
  // glyphs: a Windows console is set up for them for the run, and put back
  // before the program ends.
  const yy::ConsoleTextOutput output(stdout, yy::ConsoleTextOutput::Glyphs::kCp437);
  env.utf8_output = yy::parse_command_options(args).preview && output.utf8();
  return yy::run_yoregen(args, env);
}
