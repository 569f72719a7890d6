// Today's date from the system clock, through the clock seam: times past
// what a 32-bit time_t holds, and clocks that give no day.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "base/dos_date.h"
#include "tests/test_platform.h"

namespace yy {
namespace {

// The seam's clock for one test, put back after it. Each time is noon UTC,
// the same day in every time zone of a few hours either way.
std::int64_t g_seconds = 0;
int g_error = 0;  // the clock fails with this errno when not 0

bool test_now(std::int64_t* seconds) {
  if (g_error != 0) {
    errno = g_error;
    return false;
  }
  *seconds = g_seconds;
  return true;
}

class SystemClockTest : public ::testing::Test {
 protected:
  SystemClockTest() : saved_(system_clock_seam()) {
    system_clock_seam().now = &test_now;
    g_error = 0;
    use_utc_local_time();
  }
  ~SystemClockTest() override { system_clock_seam() = saved_; }
  SystemClockSeam saved_;
};

TEST_F(SystemClockTest, TheClocksSecondsAreTheirLocalDay) {
  struct Case {
    std::int64_t seconds;
    int year, month, day, dayofweek;
  } cases[] = {
      // clang-format off
      {43200, 1970, 1, 1, 4},
      {951825600, 2000, 2, 29, 2},
      {2147515200, 2038, 1, 19, 2},         // the day a 32-bit time_t ends, after its end
      {2147601600, 2038, 1, 20, 3},
      {4294987200, 2106, 2, 7, 0},          // past an unsigned 32-bit count too
      {253402257600, 9999, 12, 31, 5},
      // clang-format on
  };
  for (const Case& c : cases) {
    g_seconds = c.seconds;
    dosdate_t d;
    ASSERT_TRUE(_dos_getdate(&d).ok()) << c.seconds;
    EXPECT_EQ(d.year, c.year) << c.seconds;
    EXPECT_EQ(d.month, c.month) << c.seconds;
    EXPECT_EQ(d.day, c.day) << c.seconds;
    EXPECT_EQ(d.dayofweek, c.dayofweek) << c.seconds;
  }
}

TEST_F(SystemClockTest, AClockWithoutADayIsAnErrorAndLeavesTheDate) {
  struct Case {
    const char* what;
    std::int64_t seconds;
    int error;
  } cases[] = {
      {"the clock fails", 0, EOVERFLOW},
      {"the year 10000", 253402344000, 0},
      {"past any year a tm holds", INT64_C(1) << 60, 0},
      {"the year 0", -62167176000, 0},
  };
  for (const Case& c : cases) {
    g_seconds = c.seconds;
    g_error = c.error;
    dosdate_t d;
    d.year = 1234;
    const Status s = _dos_getdate(&d);
    EXPECT_FALSE(s.ok()) << c.what;
    EXPECT_EQ(s.code(), Status::Code::kCannotRead) << c.what;
    EXPECT_NE(s.message(), "") << c.what;
    EXPECT_EQ(d.year, 1234) << c.what;
  }
}

}  // namespace
}  // namespace yy
