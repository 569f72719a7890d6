#include "generator/yoregen.h"

#include "formats/calendar.h"
#include "formats/history_database.h"
#include "base/fixed_field.h"
#include "formats/config_record.h"

namespace yy {
namespace {

void program_info(OutputConsole& con) { con.write("\nKZ Yesteryearologia v1.1\n"); }

void fatal_tones(OutputConsole& con) {
  for (int i = 0; i < 2; ++i) {
    con.sound(300);
    con.delay(100);
    con.nosound();
  }
}

}  // namespace

int run_yoregen(const std::vector<std::string>& args, const GeneratorEnv& env) {
  OutputConsole& con = *env.console;
  con.clrscr();
  program_info(con);
  const dosdate_t d = env.today();

  if (args.size() < 2 || args[1].empty()) {
    con.write("No Config File Specified!\n\nSyntax : YOREGEN [path]filename.cfg\n");
    return 1;
  }
  configrecord config;
  if (Status s = readconfig(args[1], &config); !s.ok()) {
    con.write(s.message());
    fatal_tones(con);
    return 1;
  }
  const std::string dbase_filename = find_dbase("YOREGEN", "DBF", env.program_path);
  const std::string ansi_filename = field_text(config.ansi_path);
  const std::string ascii_filename = field_text(config.ascii_path);

  HistoryDatabase datafile;
  if (!datafile.Open(dbase_filename)) {
    con.printf("ERROR Could not open %s\n", dbase_filename.c_str());
    return 1;
  }
  con.write("Generating history files...\n\n");

  const recordstruct onerecord = datafile.Read(day_index(d.month, d.day));
  if (onerecord.month == d.month && onerecord.day == d.day) {
    con.printf("%s\n%s\n", ansi_filename.c_str(), ascii_filename.c_str());
    ScreenText text;
    text.yearsago = static_cast<std::int16_t>(d.year - event_year_number(onerecord));
    text.event_year = field_text(onerecord.event_year);
    text.quotation = screen_quotation(onerecord);
    text.clrscr_code = field_text(config.clrscrn_code);
    text.footer_code = field_text(config.footer_code);
    Status s = print_ansi(ansi_filename, text, config.quote_location, config.fancy_output, env.placement);
    if (s.ok()) s = print_ascii(ascii_filename, text, config.quote_location, config.fancy_output, env.placement);
    if (!s.ok()) {
      con.write(s.message());
      return 1;
    }
  }
  return 0;
}

}  // namespace yy
