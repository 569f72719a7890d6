#include "generator/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yy {
namespace {

TEST(CommandOptionsTest, OptionsInAnyOrderBeforeTheConfiguration) {
  using Args = std::vector<std::string>;
  // clang-format off
  struct Case {
    Args args;  // after the program
    bool preview, raw, once, wrong;
    const char* png;       // null: none
    const char* database;  // null: none
    const char* date;      // null: none
    Args rest;             // after the program
  } cases[] = {
      {{"BBS.CFG"}, false, false, false, false, nullptr, nullptr, nullptr, {"BBS.CFG"}},
      {{"--once", "--date", "2026-12-24", "BBS.CFG"}, false, false, true, false, nullptr, nullptr, "2026-12-24",
       {"BBS.CFG"}},
      {{"--date", "2026-12-24", "--database", "MY.DBF", "--once", "BBS.CFG", "x"}, false, false, true, false,
       nullptr, "MY.DBF", "2026-12-24", {"BBS.CFG", "x"}},
      {{"--preview", "--raw", "BBS.CFG", "2024-02-29"}, true, true, false, false, nullptr, nullptr, nullptr,
       {"BBS.CFG", "2024-02-29"}},
      {{"--database", "MY.DBF", "--preview", "--png", "day.png", "BBS.CFG"}, true, false, false, false, "day.png",
       "MY.DBF", nullptr, {"BBS.CFG"}},
      // The first other word ends the options: a configuration named like one after it stays.
      {{"BBS.CFG", "--once"}, false, false, false, false, nullptr, nullptr, nullptr, {"BBS.CFG", "--once"}},
      {{"--database"}, false, false, false, false, nullptr, "", nullptr, {}},
      {{"--date"}, false, false, false, false, nullptr, nullptr, "", {}},
      // A preview's options with a run's, a run's with a preview's, --png without its file.
      {{"--preview", "--once", "BBS.CFG"}, true, false, true, true, nullptr, nullptr, nullptr, {"BBS.CFG"}},
      {{"--preview", "--date", "2026-12-24", "BBS.CFG"}, true, false, false, true, nullptr, nullptr, "2026-12-24",
       {"BBS.CFG"}},
      {{"--raw", "BBS.CFG"}, false, true, false, true, nullptr, nullptr, nullptr, {"BBS.CFG"}},
      {{"--preview", "--png"}, true, false, false, true, nullptr, nullptr, nullptr, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Args args = {"yoregen"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string what = ::testing::PrintToString(c.args);
    const CommandOptions o = parse_command_options(args);
    EXPECT_EQ(o.preview, c.preview) << what;
    EXPECT_EQ(o.raw, c.raw) << what;
    EXPECT_EQ(o.once, c.once) << what;
    EXPECT_EQ(o.wrong, c.wrong) << what;
    EXPECT_EQ(o.png.value_or("(none)"), c.png ? c.png : "(none)") << what;
    EXPECT_EQ(o.database.value_or("(none)"), c.database ? c.database : "(none)") << what;
    EXPECT_EQ(o.date.value_or("(none)"), c.date ? c.date : "(none)") << what;
    Args rest = {"yoregen"};
    rest.insert(rest.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(o.args, rest) << what;
  }
}

}  // namespace
}  // namespace yy
