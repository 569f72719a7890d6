#include "generator/yoregen.h"

#include <algorithm>
#include <cstdlib>

#include "base/cp437.h"
#include "base/file_system.h"
#include "base/fixed_field.h"
#include "base/platform.h"
#include "base/replacement_file.h"
#include "base/text_format.h"
#include "base/version.h"
#include "base/visible_text.h"
#include "formats/calendar.h"
#include "formats/config_argument.h"
#include "formats/config_record.h"
#include "formats/history_database.h"
#include "generator/bulletin_picture.h"
#include "generator/bulletin_preview.h"
#include "generator/command_options.h"
#include "generator/messages.h"

namespace yy {
namespace {

namespace text = yoregen_text;

constexpr int kWrongCommandLine = 2;

void program_info(OutputConsole& con) { con.write(text::kBanner); }

void fatal_tones(OutputConsole& con) {
  for (int i = 0; i < 2; ++i) {
    con.sound(text::kFatalToneHz);
    con.delay(text::kFatalToneMs);
    con.nosound();
  }
}

// The cause of a failure, for the log: the operator's line says only what failed.
void report_cause(const GeneratorEnv& env, const Status& s) {
  if (env.report_cause && !s.message().empty()) env.report_cause(visible_text(s.message()));
}

ScreenText screen_text(const dosdate_t& d, const recordstruct& onerecord, const configrecord& config) {
  ScreenText t;
  t.yearsago = static_cast<std::int16_t>(d.year - event_year_number(onerecord));
  t.event_year = field_text(onerecord.event_year);
  t.quotation = screen_quotation(onerecord);
  t.clrscr_code = field_text(config.clrscrn_code);
  t.footer_code = field_text(config.footer_code);
  return t;
}

// The name a configured display path opens, and is shown by: where file
// names are UTF-8, each CP437 byte above 127 becomes its character's UTF-8
// form (0x8E, Ä, the two bytes C3 84); otherwise the bytes as they stand,
// which the Windows file layer reads as CP437.
std::string display_file_name(std::span<const char> path_field, const GeneratorEnv& env) {
  const std::string path = field_text(path_field);
  // Only a path with a letter past ASCII asks, so that a day's run with
  // plain paths loads no locale.
  const bool plain = std::all_of(path.begin(), path.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; });
  if (plain || !env.utf8_file_names || !env.utf8_file_names()) return path;
  std::string name;
  for (char c : path) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      name += c;
    } else {
      name += glyph_utf8(byte);
    }
  }
  return name;
}

// Places both screens in the display files `ansi_path` and `ascii_path`, the
// ANSI one first; a failure of the ANSI file leaves the ASCII file untouched.
Status place_both(const ScreenText& t, const configrecord& config, const std::string& ansi_path,
                  const std::string& ascii_path, const PlacementOptions& options) {
  const std::string ansi = ansi_screen(config.fancy_output, t), ascii = ascii_screen(t);
  return place_screens({{ansi_path, ansi}, {ascii_path, ascii}}, config.quote_location, options);
}

// The operator's line for a failure to place a screen.
const char* placement_failure_text(Status::Code code) {
  switch (code) {
    case Status::Code::kCannotOpen: return text::kCannotCreate;
    case Status::Code::kUnsafeLink: return text::kUnsafeLink;
    case Status::Code::kBusy: return text::kFolderBusy;
    case Status::Code::kCannotLock: return text::kCannotLock;
    case Status::Code::kNoSafeWay: return text::kNoSafeWay;
    case Status::Code::kChanged: return text::kKeptChanging;
    case Status::Code::kDamaged: return text::kDamaged;
    default: return text::kCannotWrite;
  }
}

// The first file of the run that a display path names, if any: writing the
// screen there would destroy the configuration, the database or INSERT's
// copy of the old contents. `run_infos` are the files of `run_files` as the
// run found them. The scratch file is compared by its place, as INSERT
// itself leaves it a second name of the display file's old version. Both
// display paths may name one file. The placement checks the run's files
// once more on what it opens.
const std::string* run_file_named_by(const std::string& display, const std::vector<const std::string*>& run_files,
                                     const std::vector<FileInfo>& run_infos, const std::string* scratch) {
  if (display.empty()) return nullptr;
  // A display file not made yet is none of the run's files, which exist.
  if (const FileInfo shown = file_info(display); shown.exists) {
    for (std::size_t i = 0; i < run_files.size() && i < run_infos.size(); ++i) {
      if (shown.same_file(run_infos[i])) return run_files[i];
    }
  }
  if (scratch != nullptr && same_place(display, *scratch)) return scratch;
  return nullptr;
}

// Reads the configuration `name`, and into `*file`, when given, the file
// read; when it cannot, says so, with the fatal tones when `tones`, and
// returns false.
bool read_configuration(const std::string& name, const GeneratorEnv& env, bool tones, configrecord* config,
                        FileInfo* file = nullptr) {
  OutputConsole& con = *env.console;
  if (Status s = readconfig(name, config, file); !s.ok()) {
    // Names are printed with their control bytes shown: sent raw, they could
    // retitle or wipe the operator's terminal.
    con.printf(text::kConfigNotFound, visible_text(name).c_str());
    report_cause(env, s);
    if (tones) fatal_tones(con);
    return false;
  }
  return true;
}

// A wrong command line: why, for the log, and its status.
int wrong_command_line(const GeneratorEnv& env, const std::string& why) {
  if (env.report_cause) env.report_cause(why);
  return kWrongCommandLine;
}

// The database the command line names, or else the one beside the program.
std::string database_path(const GeneratorEnv& env, const std::optional<std::string>& named) {
  return named ? *named : find_dbase("YOREGEN", "DBF", env.program_path);
}

// Opens the database; when it cannot, says so and returns false.
bool open_database(const GeneratorEnv& env, const std::string& dbase_filename, HistoryDatabase* datafile) {
  if (Status s = datafile->open(dbase_filename); !s.ok()) {
    env.console->printf(text::kCannotOpenDatabase, visible_text(dbase_filename).c_str());
    report_cause(env, s);
    return false;
  }
  return true;
}

// Reads the day's entry; a database that fails to read (not one too short
// to hold the record) is said to be one that cannot be opened, and false.
bool read_entry(const GeneratorEnv& env, const HistoryDatabase& datafile, const std::string& dbase_filename,
                const dosdate_t& d, DayEntry* out) {
  if (Status s = datafile.read_entry(d, out); !s.ok()) {
    env.console->printf(text::kCannotOpenDatabase, visible_text(dbase_filename).c_str());
    report_cause(env, s);
    return false;
  }
  return true;
}

// Today from the clock into `d`; a clock that gives no day of the calendar
// is reported, and false: another day's screen must never pass for today's.
bool read_today(const GeneratorEnv& env, dosdate_t* d) {
  if (Status s = env.today(d); !s.ok()) {
    env.console->write(text::kNoToday);
    report_cause(env, s);
    return false;
  }
  return true;
}

bool is_entry_of(const recordstruct& record, const dosdate_t& d) {
  return record.month == d.month && record.day == d.day;
}

// yoregen --preview --png FILE.PNG: the ANSI screen `ansi` drawn into the
// picture `path`, which may be none of the run's files (`run_files`, as their
// descriptors described them in `run_infos`): neither when the run looks,
// nor when the picture replaces what stands at `path`.
int draw_picture(const std::string& path, const std::string& ansi, const std::vector<const std::string*>& run_files,
                 const std::vector<FileInfo>& run_infos, const GeneratorEnv& env) {
  OutputConsole& con = *env.console;
  if (const std::string* other = run_file_named_by(path, run_files, run_infos, nullptr)) {
    con.printf(text::kDisplayIsRunFile, visible_text(path).c_str(), visible_text(*other).c_str());
    return 1;
  }
  std::string png;
  if (Status s = ansi_picture(env.picture_library, ansi, &png); !s.ok()) {
    if (s.code() != Status::Code::kNotFound) {
      con.printf(text::kCannotDraw, visible_text(path).c_str());
    } else if (kIsWindows) {
      con.write(text::kNoPictureOnWindows);
    } else {
      con.printf(text::kNoPictureLibrary, visible_text(env.picture_library).c_str(), kPicturePackage);
    }
    report_cause(env, s);
    return 1;
  }
  std::size_t kept = run_files.size();
  if (Status s = replace_file(path, png, OtherNames::kSplit, run_infos, &kept); !s.ok()) {
    if (kept < run_files.size()) {
      con.printf(text::kDisplayIsRunFile, visible_text(path).c_str(), visible_text(*run_files[kept]).c_str());
      return 1;
    }
    con.printf(text::kCannotCreate, visible_text(path).c_str());
    report_cause(env, s);
    return 1;
  }
  con.printf(text::kPictureWritten, visible_text(path).c_str());
  return 0;
}

// yoregen --preview CONFIG.CFG [YYYY-MM-DD]: the screens a run on that day
// would place, shown instead of placed: drawn as a caller's terminal draws
// them, or with --raw as their bytes. Reads the configuration and the
// database and nothing else: no display file, no lock, no scratch file.
int run_preview(const CommandOptions& options, const GeneratorEnv& env) {
  const std::vector<std::string>& args = options.args;
  if (options.wrong || args.size() < 2 || args.size() > 3 || args[1].empty()) {
    return wrong_command_line(env, text::kPreviewUsage);
  }
  dosdate_t d;
  if (args.size() == 3) {
    std::optional<dosdate_t> given = parse_preview_date(args[2]);
    if (!given) return wrong_command_line(env, formatted(text::kPreviewBadDate, visible_text(args[2]).c_str()));
    d = *given;
  } else if (!read_today(env, &d)) {
    return 1;
  }
  OutputConsole& con = *env.console;
  configrecord config;
  FileInfo config_file;
  if (!read_configuration(args[1], env, false, &config, &config_file)) return 1;
  const std::string dbase_filename = database_path(env, options.database);
  HistoryDatabase datafile;
  if (!open_database(env, dbase_filename, &datafile)) return 1;
  DayEntry entry;
  if (!read_entry(env, datafile, dbase_filename, d, &entry)) return 1;
  const std::string day = day_text(d.month, d.day);
  if (!is_entry_of(entry.record, d)) {
    con.printf(text::kPreviewNoEntry, day.c_str());
    return 0;
  }
  if (!places_screen(config.quote_location)) {
    con.printf(text::kPreviewNoScreen, static_cast<int>(config.quote_location));
    return 0;
  }
  const ScreenText t = screen_text(d, entry.record, config);
  const std::string ansi = ansi_screen(config.fancy_output, t);
  if (options.png) {
    return draw_picture(*options.png, ansi, {&args[1], &dbase_filename}, {config_file, datafile.info()}, env);
  }
  const std::string date = preview_date_text(d);
  const std::string which = formatted(text::kPreviewEntry, entry.number + 1, entry.count, day.c_str());
  const std::string codes = formatted(text::kPreviewCodes, code_text(t.clrscr_code, env.utf8_output).c_str(),
                                      code_text(t.footer_code, env.utf8_output).c_str());
  // The bytes as placed, or the screen a caller sees: in colour, row by
  // row, with no code that moves the cursor or clears the terminal.
  auto shown = [&](const std::string& screen) {
    return options.raw ? screen : screen_as_drawn(screen, env.utf8_output);
  };
  con.printf(text::kPreviewAnsiHeading, visible_text(display_file_name(config.ansi_path, env)).c_str(), date.c_str(),
             which.c_str());
  con.write(codes);
  con.write(shown(ansi));
  // Raw, the screen may end in any colour; the heading after it should not.
  if (options.raw) con.write(text::kPlainAttributes);
  con.printf(text::kPreviewAsciiHeading, visible_text(display_file_name(config.ascii_path, env)).c_str(), date.c_str(),
             which.c_str());
  con.write(codes);
  con.write(shown(ascii_screen(t)));
  return 0;
}

// Only as the one argument: any other first argument names a configuration file.
bool is_help(const std::vector<std::string>& args) { return args.size() == 2 && args[1] == "--help"; }
bool is_version(const std::vector<std::string>& args) { return args.size() == 2 && args[1] == "--version"; }

}  // namespace

std::optional<std::chrono::milliseconds> lock_wait_from(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  char* end = nullptr;
  const double seconds = std::strtod(value, &end);
  if (end == value || *end != '\0' || !(seconds >= 0) || seconds > 86400) return std::nullopt;
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

namespace {

// The run itself; `*placed` tells whether it placed its screens.
int run_command(const std::vector<std::string>& command_line, const GeneratorEnv& env, bool* placed) {
  OutputConsole& con = *env.console;
  if (is_help(command_line)) {
    con.write(text::help_text());
    return 0;
  }
  if (is_version(command_line)) {
    con.printf(text::kVersion, kVersion);
    return 0;
  }
  const CommandOptions options = parse_command_options(command_line);
  if (options.preview) return run_preview(options, env);
  if (options.wrong) return wrong_command_line(env, text::kRunUsage);
  const std::vector<std::string>& args = options.args;
  std::optional<dosdate_t> given_date;
  if (options.date) {
    given_date = parse_preview_date(*options.date);
    if (!given_date)
      return wrong_command_line(env, formatted(text::kPreviewBadDate, visible_text(*options.date).c_str()));
  }

  con.clrscr();
  program_info(con);
  dosdate_t d;
  if (given_date) {
    d = *given_date;
  } else if (!read_today(env, &d)) {
    return 1;
  }

  const std::optional<std::string> config_filename = config_argument(args);
  if (!config_filename) {
    con.write(kNoConfigFileMessage);
    return 1;
  }
  configrecord config;
  FileInfo config_file;
  if (!read_configuration(*config_filename, env, true, &config, &config_file)) return 1;
  const std::string dbase_filename = database_path(env, options.database);
  HistoryDatabase datafile;
  if (!open_database(env, dbase_filename, &datafile)) return 1;
  con.write(text::kGenerating);

  // Whether this run places screens at all, asked once.
  const bool places = places_screen(config.quote_location);
  // The run's own files as the run opened them, for the operator's early
  // message and for the placement's check of what it opens.
  const std::vector<const std::string*> run_files = {&*config_filename, &dbase_filename};
  const std::vector<FileInfo> run_infos = {config_file, datafile.info()};
  const std::string ansi_path = display_file_name(config.ansi_path, env);
  const std::string ascii_path = display_file_name(config.ascii_path, env);
  if (places) {
    const std::string* scratch =
        config.quote_location == PlacementMode::kInsert ? &env.placement.scratch_path : nullptr;
    for (const std::string* display : {&ansi_path, &ascii_path}) {
      if (const std::string* other = run_file_named_by(*display, run_files, run_infos, scratch)) {
        con.printf(text::kDisplayIsRunFile, visible_text(*display).c_str(), visible_text(*other).c_str());
        return 1;
      }
    }
  }

  DayEntry entry;
  if (!read_entry(env, datafile, dbase_filename, d, &entry)) return 1;
  const recordstruct& onerecord = entry.record;
  if (is_entry_of(onerecord, d)) {
    con.printf(text::kOutputPaths, visible_text(ansi_path).c_str(), visible_text(ascii_path).c_str());
    PlacementOptions placement = env.placement;
    placement.run_files = run_infos;
    placement.other_names_keep_old = [&con](const std::string& name) {
      con.printf(text::kOtherNamesKeepOld, visible_text(name).c_str());
    };
    placement.once = options.once;
    placement.already_holds = [&con](const std::string& name) {
      con.printf(text::kAlreadyHolds, visible_text(name).c_str());
    };
    placement.note = [&env](const std::string& why) {
      if (env.report_cause) env.report_cause(visible_text(why));
    };
    if (Status s = place_both(screen_text(d, onerecord, config), config, ansi_path, ascii_path, placement); !s.ok()) {
      if (s.code() == Status::Code::kUnfinished) {
        const std::string& scratch = env.placement.scratch_path;
        con.printf(text::kUnfinished, visible_text(s.subject()).c_str(), visible_text(scratch).c_str(),
                   visible_text(unfinished_mark_path(scratch)).c_str());
      } else {
        con.printf(placement_failure_text(s.code()), visible_text(s.subject()).c_str());
      }
      report_cause(env, s);
      return 1;
    }
    *placed = places;
  }
  return 0;
}

}  // namespace

int run_yoregen(const std::vector<std::string>& args, const GeneratorEnv& env) {
  bool placed = false;
  int status = run_command(args, env, &placed);
  if (Status out = env.console->flush(); !out.ok()) {
    if (env.report_cause) env.report_cause(formatted(text::kCannotWriteOutput, out.root_cause().c_str()));
    // Placed screens are the run's work, done whatever became of its
    // messages; without them, the messages were all it had to give.
    if (status == 0 && !placed) status = 1;
  }
  return status;
}

}  // namespace yy
