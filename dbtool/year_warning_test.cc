#include "dbtool/year_warning.h"

#include <gtest/gtest.h>

#include "tests/history_fixture.h"

namespace yy {
namespace {

TEST(YearWarningTest, NamesTheShownYearAndTheCountForAYearAtOrBelowZero) {
  const std::string bc_tail = " (there was no year 0)";
  struct Case {
    const char* year;
    std::optional<std::string> warning;
  } cases[] = {
      {"1900", std::nullopt},
      {"1", std::nullopt},
      {"9999", std::nullopt},
      {"-44",
       "warning: year -44 is before the common era: the screens will show \"in -44,\" and count this year + 44 "
       "years ago, one more than the years since 44 BC" +
           bc_tail},
      {"-1",
       "warning: year -1 is before the common era: the screens will show \"in -1,\" and count this year + 1 "
       "years ago, one more than the years since 1 BC" +
           bc_tail},
      // Shown as stored, counted as the generator reads the number.
      {"-044",
       "warning: year -044 is before the common era: the screens will show \"in -044,\" and count this year + "
       "44 years ago, one more than the years since 44 BC" +
           bc_tail},
      {"0",
       "warning: year 0 is before the common era: the screens will show \"in 0,\" and count this year itself as "
       "the years ago" +
           bc_tail},
      {"-0",
       "warning: year -0 is before the common era: the screens will show \"in -0,\" and count this year itself "
       "as the years ago" +
           bc_tail},
      {"0000",
       "warning: year 0000 is before the common era: the screens will show \"in 0000,\" and count this year "
       "itself as the years ago" +
           bc_tail},
      // No number at all is a problem of its own, not this warning.
      {"", std::nullopt},
      {"x", std::nullopt},
      {"-", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(year_warning(history_entry(3, 15, c.year, "Event.")), c.warning) << c.year;

  recordstruct unterminated = history_entry(3, 15, "", "Event.");
  unterminated.event_year = {'-', '0', '0', '0', '1'};
  EXPECT_EQ(year_warning(unterminated), std::nullopt);
}

}  // namespace
}  // namespace yy
