#include "formats/calendar.h"

#include <cstdio>

namespace yy {
namespace {

constexpr int kDaysBeforeMonth[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

}  // namespace

int day_index(int month, int day) { return kDaysBeforeMonth[month - 1] + day - 1; }

int days_in_month(int month) {
  const int next = month == 12 ? kDaysInLeapYear : kDaysBeforeMonth[month];
  return next - kDaysBeforeMonth[month - 1];
}

bool is_calendar_day(int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(month);
}

CalendarDay calendar_day_of_index(int index) {
  CalendarDay d;
  d.month = 1;
  while (d.month < 12 && index >= days_in_month(d.month)) index -= days_in_month(d.month++);
  d.day = index + 1;
  return d;
}

std::string day_text(int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d", month, day);
  return buf;
}

}  // namespace yy
