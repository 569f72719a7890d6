// yoreset CONFIG.CFG: the full-screen editor of the generator's configuration;
// --help and --version need no terminal.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/console_text_output.h"
#include "base/process_signals.h"
#include "base/text_format.h"
#include "base/version.h"
#include "base/visible_text.h"
#include "console/console_model.h"
#include "editor/messages.h"
#include "editor/yoreset.h"
#include "formats/config_argument.h"
#include "terminal/terminal_session.h"

namespace {

namespace text = yy::yoreset_text;

// Why the terminal cannot serve, worded for the operator; empty when it can.
// The type is printed with its control bytes shown, never sent raw.
std::string unfit_terminal_message(const yy::TerminalSession& terminal) {
  const std::string visible_term = yy::visible_text(terminal.type());
  const char* shown = visible_term.c_str();
  switch (terminal.fitness()) {
    case yy::TerminalFitness::kUsable: return {};
    case yy::TerminalFitness::kNotATerminal: return text::kNotATerminal;
    case yy::TerminalFitness::kTypeNotSet: return text::kTypeNotSet;
    case yy::TerminalFitness::kUnknownType: return yy::formatted(text::kUnknownType, shown);
    case yy::TerminalFitness::kCannotMoveCursor: return yy::formatted(text::kCannotMoveCursor, shown);
  }
  return {};
}

// A failure to take the terminal over, worded for the operator.
std::string open_failure_message(const yy::Status& s) {
  if (s.code() == yy::Status::Code::kCannotRead) return text::kCannotReadSettings;
  if (s.code() == yy::Status::Code::kCannotOpen)
    return yy::formatted(text::kCannotWatchSignals, yy::visible_text(s.message()).c_str());
  return yy::formatted(text::kCannotStart, yy::visible_text(s.subject()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  yy::ignore_file_size_signal();
  // Only as the one argument, and before the terminal is looked at: any
  // other first argument names a configuration file.
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(text::help_text().c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf(text::kVersion, yy::kVersion);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  std::optional<std::string> config_filename = yy::config_argument(yy::command_line(argc, argv));
  if (!config_filename) {
    std::fputs(yy::kNoConfigFileMessage, stdout);
    return 1;
  }
  yy::TerminalSession terminal;
  if (std::string why = unfit_terminal_message(terminal); !why.empty()) {
    std::fputs(why.c_str(), stderr);
    return 1;
  }
  if (yy::Status opened = terminal.open(); !opened.ok()) {
    std::fputs(open_failure_message(opened).c_str(), stderr);
    return 1;
  }
  yy::ConsoleModel console(&terminal);
  yy::Status edited = yy::run_yoreset(*config_filename, console);
  // Ends the program here when a signal asked it to end.
  terminal.close(&console);
  // Only now, on the terminal's own screen, where it stays readable.
  if (!edited.ok()) {
    // The configuration's name is code page 437: a Windows console shows it
    // as such, and is put back after it (a terminal elsewhere keeps the
    // locale the session took). Not for the editor's whole run, which
    // Ctrl-C ends without returning here.
    const yy::ConsoleTextOutput text_output(stdout, yy::ConsoleTextOutput::Glyphs::kCp437);
    std::printf(text::kCannotSave, yy::visible_text(*config_filename).c_str());
    std::fprintf(stderr, "yoreset: %s\n", yy::visible_text(edited.message()).c_str());
    return 1;
  }
  return 0;
}
