// The generator run in the test's own process, on a configuration and a
// database in a scratch folder: the fixture of its tests on every system
// and of those on POSIX alone.
#ifndef YY_TESTS_YOREGEN_FIXTURE_H_
#define YY_TESTS_YOREGEN_FIXTURE_H_

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/fixed_field.h"
#include "base/status.h"
#include "formats/config_record.h"
#include "generator/bulletin_screens.h"
#include "generator/yoregen.h"
#include "tests/file_bytes.h"
#include "tests/history_fixture.h"
#include "tests/recording_console.h"
#include "tests/temp_dir.h"

namespace yy {

// The banner that a run prints first.
inline constexpr char kBanner[] = "\nKZ Yesteryearologia v1.1\n";

class YoregenTest : public ::testing::Test {
 protected:
  YoregenTest() {
    config_ = default_config();
    set_field_text(config_.ansi_path, at("OUT.ANS"));
    set_field_text(config_.ascii_path, at("OUT.ASC"));
    write_bytes(at("YOREGEN.DBF"), full_database());
  }
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }

  int run(dosdate_t today, std::vector<std::string> args = {}) {
    if (args.empty()) {
      ConfigBytes raw = encode_config(config_);
      write_bytes(at("T.CFG"), std::string(raw.begin(), raw.end()));
      args = {"yoregen", at("T.CFG")};
    }
    console_ = RecordingConsole();
    GeneratorEnv env;
    env.console = &console_;
    env.today = [this, today](dosdate_t* d) {
      if (!clock_failure_.ok()) return clock_failure_;
      *d = today;
      return Status();
    };
    env.program_path = at("renamed-program");
    env.placement.scratch_path = at("kzswap.tmp");
    env.placement.lock_wait = lock_wait_;
    causes_.clear();
    env.report_cause = [this](const std::string& cause) { causes_.push_back(cause); };
    env.utf8_output = utf8_output_;
    env.utf8_file_names = [this] { return utf8_file_names_; };
    env.picture_library = picture_library_;
    return run_yoregen(args, env);
  }

  static dosdate_t date(int year, int month, int day) {
    dosdate_t d;
    d.year = year;
    d.month = month;
    d.day = day;
    return d;
  }

  // What the screens of a run on 2026-12-22 show, from the fixture's
  // database and the default configuration's codes.
  static ScreenText december_22_text() {
    ScreenText t;
    t.yearsago = 126;
    t.event_year = "1900";
    t.quotation = "Event of 12-22";
    t.clrscr_code = "\x1b[2J";
    t.footer_code = "%PA";
    return t;
  }

  TempDir dir_;
  configrecord config_;
  RecordingConsole console_;
  std::chrono::milliseconds lock_wait_{std::chrono::minutes(1)};
  std::vector<std::string> causes_;  // what the run gave for the log
  bool utf8_output_ = false;
  Status clock_failure_;  // what the clock gives instead of the day, when set
  bool utf8_file_names_ = false;
  std::string picture_library_ = kPictureLibrary;
};

}  // namespace yy

#endif  // YY_TESTS_YOREGEN_FIXTURE_H_
