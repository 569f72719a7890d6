// yoredb build|dump|check: makes and inspects history databases.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/console_text_output.h"
#include "base/process_signals.h"
#include "base/text_format.h"
#include "dbtool/messages.h"
#include "dbtool/yoredb.h"

int main(int argc, char** argv) {
  yy::ignore_file_size_signal();
  // Dumps and the source lines that messages quote are UTF-8: a Windows
  // console shows them as such for the run, and is put back after it.
  const yy::ConsoleTextOutput console(stdout, yy::ConsoleTextOutput::Glyphs::kUtf8);
  std::string out, err;
  int status = yy::run_yoredb(yy::command_line(argc, argv), &out, &err);
  bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
  if (!written) {
    err += yy::formatted(yy::yoredb_text::kCannotWriteStandardOutput, std::strerror(errno));
    if (status == 0) status = 1;
  }
  std::fwrite(err.data(), 1, err.size(), stderr);
  return status;
}
