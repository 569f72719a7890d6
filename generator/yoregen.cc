#include "generator/yoregen.h"

#include <cstdlib>

#include "base/file_system.h"
#include "base/fixed_field.h"
#include "formats/calendar.h"
#include "formats/config_argument.h"
#include "formats/config_record.h"
#include "formats/history_database.h"
#include "generator/messages.h"

namespace yy {
namespace {

namespace text = yoregen_text;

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
  if (env.report_cause && !s.message().empty()) env.report_cause(s.message());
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

// Places both screens, the ANSI one first; a failure of the ANSI file leaves
// the ASCII file untouched.
Status place_both(const ScreenText& t, const configrecord& config, const PlacementOptions& options) {
  Status s = place_ansi_screen(field_text(config.ansi_path), t, config.quote_location, config.fancy_output, options);
  if (s.ok()) s = place_ascii_screen(field_text(config.ascii_path), t, config.quote_location, options);
  return s;
}

// The operator's line for a failure to place a screen.
const char* placement_failure_text(Status::Code code) {
  switch (code) {
    case Status::Code::kCannotOpen:
      return text::kCannotCreate;
    case Status::Code::kUnsafeLink:
      return text::kUnsafeLink;
    case Status::Code::kBusy:
      return text::kFolderBusy;
    case Status::Code::kNoSafeWay:
      return text::kNoSafeWay;
    case Status::Code::kChanged:
      return text::kKeptChanging;
    case Status::Code::kDamaged:
      return text::kDamaged;
    default:
      return text::kCannotWrite;
  }
}

// The first file of the run that a display path names, if any: writing the
// screen there would destroy the configuration, the database or INSERT's
// copy of the old contents. The scratch file is compared by its place, as
// INSERT itself leaves it a second name of the display file's old version.
// Both display paths may name one file.
const std::string* run_file_named_by(const std::string& display, const std::vector<const std::string*>& run_files,
                                     const std::string* scratch) {
  if (display.empty()) return nullptr;
  for (const std::string* file : run_files) {
    if (same_file(display, *file)) return file;
  }
  if (scratch != nullptr && same_place(display, *scratch)) return scratch;
  return nullptr;
}

}  // namespace

std::optional<std::chrono::milliseconds> lock_wait_from(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  char* end = nullptr;
  const double seconds = std::strtod(value, &end);
  if (end == value || *end != '\0' || !(seconds >= 0) || seconds > 86400) return std::nullopt;
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

int run_yoregen(const std::vector<std::string>& args, const GeneratorEnv& env) {
  OutputConsole& con = *env.console;
  con.clrscr();
  program_info(con);
  const dosdate_t d = env.today();

  const std::optional<std::string> config_filename = config_argument(args);
  if (!config_filename) {
    con.write(kNoConfigFileMessage);
    return 1;
  }
  configrecord config;
  if (Status s = readconfig(*config_filename, &config); !s.ok()) {
    con.printf(text::kConfigNotFound, config_filename->c_str());
    report_cause(env, s);
    fatal_tones(con);
    return 1;
  }
  const std::string dbase_filename = find_dbase("YOREGEN", "DBF", env.program_path);

  HistoryDatabase datafile;
  if (Status s = datafile.Open(dbase_filename); !s.ok()) {
    con.printf(text::kCannotOpenDatabase, dbase_filename.c_str());
    report_cause(env, s);
    return 1;
  }
  con.write(text::kGenerating);

  if (places_screen(config.quote_location)) {
    const std::vector<const std::string*> run_files = {&*config_filename, &dbase_filename};
    const std::string* scratch =
        config.quote_location == PlacementMode::kInsert ? &env.placement.scratch_path : nullptr;
    for (const std::string& display : {field_text(config.ansi_path), field_text(config.ascii_path)}) {
      if (const std::string* other = run_file_named_by(display, run_files, scratch)) {
        con.printf(text::kDisplayIsRunFile, display.c_str(), other->c_str());
        return 1;
      }
    }
  }

  recordstruct onerecord;
  if (Status s = datafile.Read(day_index(d.month, d.day), &onerecord); !s.ok()) {
    con.printf(text::kCannotOpenDatabase, dbase_filename.c_str());
    report_cause(env, s);
    return 1;
  }
  if (onerecord.month == d.month && onerecord.day == d.day) {
    con.printf(text::kOutputPaths, field_text(config.ansi_path).c_str(), field_text(config.ascii_path).c_str());
    PlacementOptions options = env.placement;
    options.other_names_keep_old = [&con](const std::string& name) {
      con.printf(text::kOtherNamesKeepOld, name.c_str());
    };
    if (Status s = place_both(screen_text(d, onerecord, config), config, options); !s.ok()) {
      con.printf(placement_failure_text(s.code()), s.subject().c_str());
      report_cause(env, s);
      return 1;
    }
  }
  return 0;
}

}  // namespace yy
