#include "dbtool/yoredb.h"

#include <algorithm>
#include <cstdint>

#include "base/file.h"
#include "base/file_system.h"
#include "base/platform.h"
#include "base/replacement_file.h"
#include "base/status.h"
#include "base/text_format.h"
#include "base/version.h"
#include "base/visible_text.h"
#include "dbtool/database_image.h"
#include "dbtool/history_check.h"
#include "dbtool/history_dump.h"
#include "dbtool/history_source.h"
#include "dbtool/messages.h"

namespace yy {

namespace {

namespace text = yoredb_text;

constexpr int kOk = 0;
constexpr int kInputProblem = 1;
constexpr int kWrongCommandLine = 2;

// Far above the 2 MiB or so that kMaxEntriesPerDay entries for every day
// take, so that a device or a wrong file given as the source is never read
// without end.
constexpr std::size_t kMaxSourceSize = 16u << 20;

// Reads a source named on the command line into `*text`, and what the file
// read is into `*read_from`; says why not.
bool read_source(const std::string& source, std::string* text, FileInfo* read_from, std::string* err) {
  std::uint64_t size = 0;
  if (Status s = read_file_prefix(source, kMaxSourceSize + 1, text, &size, File::Mode::kRead, read_from); !s.ok()) {
    *err += formatted(text::kCannotRead, source.c_str(), s.root_cause().c_str());
    return false;
  }
  if (size > kMaxSourceSize) {
    *err += formatted(text::kSourceTooLarge, source.c_str());
    return false;
  }
  return true;
}

// yoredb build [--local BOARD.TXT]... SOURCE.TXT OUT.DBF; `sources` holds
// the local sources, then the shipped one.
int build(const std::vector<std::string>& sources, const std::string& output, std::string* err) {
  // The database written over a source would destroy it: compared as files,
  // so that another spelling of the name or a link to it is refused too.
  // This look gives the early answer; the replacement judges again on the
  // files that were read.
  for (const std::string& source : sources) {
    if (same_file(output, source)) {
      *err += formatted(text::kOutputIsSource, output.c_str(), source.c_str());
      return kInputProblem;
    }
  }
  std::vector<std::string> texts(sources.size());
  std::vector<FileInfo> read_from(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!read_source(sources[i], &texts[i], &read_from[i], err)) return kInputProblem;
  }
  const std::vector<std::string_view> local(texts.begin(), texts.end() - 1);
  CompiledSource compiled = compile_history_sources(local, texts.back());
  // Warnings are named beside the problems, line by line, so that one run
  // shows everything there is to fix.
  std::vector<SourceProblem> messages = compiled.problems;
  messages.insert(messages.end(), compiled.warnings.begin(), compiled.warnings.end());
  std::stable_sort(messages.begin(), messages.end(), [](const SourceProblem& a, const SourceProblem& b) {
    return a.source != b.source ? a.source < b.source : a.line < b.line;
  });
  for (const SourceProblem& p : messages)
    *err += formatted(text::kAboutLine, sources[p.source].c_str(), p.line, p.what.c_str());
  const std::size_t not_listed =
      compiled.problem_count - compiled.problems.size() + compiled.warning_count - compiled.warnings.size();
  if (not_listed != 0) *err += formatted(text::kMoreProblems, sources.back().c_str(), not_listed);
  if (compiled.problem_count != 0) {
    *err += formatted(text::kNotWritten, output.c_str());
    return kInputProblem;
  }
  // Replacing the file gives its name the new database; any other name of
  // the old file keeps the old one.
  FileInfo old;
  std::size_t kept = sources.size();
  if (Status s = replace_file(output, compiled.database, OtherNames::kSplit, read_from, &kept, &old); !s.ok()) {
    if (kept < sources.size()) {
      *err += formatted(text::kOutputIsSource, output.c_str(), sources[kept].c_str());
    } else {
      *err += formatted(text::kCannotWrite, output.c_str(), s.root_cause().c_str());
    }
    return kInputProblem;
  }
  if (old.regular && old.links > 1) *err += formatted(text::kOldNamesKeepOld, output.c_str());
  if (!compiled.missing_days.empty())
    *err += formatted(text::kAboutFile, sources.back().c_str(), missing_days_warning(compiled.missing_days).c_str());
  return kOk;
}

// Reads the part of a database that the records can be in.
Status read_database(const std::string& path, std::string* bytes, std::uint64_t* size) {
  return read_file_prefix(path, kMaxHistoryDatabaseSize, bytes, size);
}

// The operator's line for a database that could not be read.
int cannot_read_database(const std::string& path, const Status& s, std::string* err) {
  *err += formatted(text::kCannotRead, path.c_str(), s.root_cause().c_str());
  return kInputProblem;
}

int dump(const std::string& path, std::string* out, std::string* err) {
  std::string bytes;
  std::uint64_t size = 0;
  if (Status s = read_database(path, &bytes, &size); !s.ok()) return cannot_read_database(path, s, err);
  DatabaseDump d = dump_history_database(bytes, size);
  *out += d.text;
  for (const std::string& w : d.warnings) *err += formatted(text::kAboutFile, path.c_str(), w.c_str());
  return d.warnings.empty() ? kOk : kInputProblem;
}

int check(const std::string& path, std::string* err) {
  std::string bytes;
  std::uint64_t size = 0;
  if (Status s = read_database(path, &bytes, &size); !s.ok()) return cannot_read_database(path, s, err);
  std::vector<std::string> problems = check_history_database(bytes, size);
  for (const std::string& p : problems) *err += formatted(text::kAboutFile, path.c_str(), p.c_str());
  for (const std::string& w : history_database_warnings(bytes))
    *err += formatted(text::kAboutFile, path.c_str(), w.c_str());
  if (problems.empty()) {
    *err += formatted(text::kNoProblems, path.c_str());
    return kOk;
  }
  *err += formatted(problems.size() == 1 ? text::kOneProblem : text::kProblems, path.c_str(), problems.size());
  return kInputProblem;
}

int wrong_command_line(const std::string& what, std::string* err) {
  *err += formatted(text::kWrongCommandLine, what.c_str()) + text::kUsage;
  return kWrongCommandLine;
}

int run_command(const std::vector<std::string>& args, std::string* out, std::string* err) {
  if (args.size() <= 1) return wrong_command_line(text::kNoCommand, err);
  const std::string& command = args[1];
  const std::size_t operands = args.size() - 2;
  if (command == "help" || command == "--help" || command == "-h") {
    if (operands != 0) return wrong_command_line(formatted(text::kTakesNoArguments, command.c_str()), err);
    *out += text::help_text();
    return kOk;
  }
  if (command == "--version") {
    if (operands != 0) return wrong_command_line(formatted(text::kTakesNoArguments, command.c_str()), err);
    *out += formatted(text::kVersion, kVersion);
    return kOk;
  }
  if (command == "build") {
    std::vector<std::string> sources;
    std::size_t at = 2;
    for (; at < args.size() && args[at] == "--local"; at += 2) {
      if (at + 1 >= args.size()) return wrong_command_line(text::kLocalTakesSource, err);
      sources.push_back(args[at + 1]);
    }
    if (args.size() - at != 2) return wrong_command_line(text::kBuildOperands, err);
    sources.push_back(args[at]);
    return build(sources, args[at + 1], err);
  }
  if (command == "dump" || command == "check") {
    if (operands != 1) return wrong_command_line(formatted(text::kTakesDatabase, command.c_str()), err);
    return command == "dump" ? dump(args[2], out, err) : check(args[2], err);
  }
  return wrong_command_line(formatted(text::kUnknownCommand, command.c_str()), err);
}

// Every line of `text` with its control bytes shown: the messages quote file
// names and words of the source, which must not reach the terminal raw.
std::string visible_lines(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    shown += visible_text(text.substr(0, end));
    if (end == std::string_view::npos) break;
    shown += '\n';
    text.remove_prefix(end + 1);
  }
  return shown;
}

}  // namespace

int run_yoredb(const std::vector<std::string>& args, std::string* out, std::string* err) {
  std::string messages;
  int status = run_command(args, out, &messages);
  *err += visible_lines(messages);
  return status;
}

}  // namespace yy
