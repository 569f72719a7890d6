#include "generator/yoregen.h"

#include "base/fixed_field.h"
#include "base/visible_text.h"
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

// Places both screens, the ANSI one first; a failure of the ANSI file leaves
// the ASCII file untouched.
Status place_both(const ScreenText& t, const configrecord& config, const PlacementOptions& options) {
  Status s = place_ansi_screen(field_text(config.ansi_path), t, config.quote_location, config.fancy_output, options);
  if (s.ok()) s = place_ascii_screen(field_text(config.ascii_path), t, config.quote_location, options);
  return s;
}

}  // namespace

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
    // Names are printed with their control bytes shown: sent raw, they could
    // retitle or wipe the operator's terminal.
    con.printf(text::kConfigNotFound, visible_text(*config_filename).c_str());
    report_cause(env, s);
    fatal_tones(con);
    return 1;
  }
  const std::string dbase_filename = find_dbase("YOREGEN", "DBF", env.program_path);

  HistoryDatabase datafile;
  if (Status s = datafile.Open(dbase_filename); !s.ok()) {
    con.printf(text::kCannotOpenDatabase, visible_text(dbase_filename).c_str());
    report_cause(env, s);
    return 1;
  }
  con.write(text::kGenerating);

  const recordstruct onerecord = datafile.Read(day_index(d.month, d.day));
  if (onerecord.month == d.month && onerecord.day == d.day) {
    con.printf(text::kOutputPaths, visible_text(field_text(config.ansi_path)).c_str(),
               visible_text(field_text(config.ascii_path)).c_str());
    if (Status s = place_both(screen_text(d, onerecord, config), config, env.placement); !s.ok()) {
      con.printf(s.code() == Status::Code::kCannotOpen ? text::kCannotCreate : text::kCannotWrite,
                 visible_text(s.subject()).c_str());
      report_cause(env, s);
      return 1;
    }
  }
  return 0;
}

}  // namespace yy
