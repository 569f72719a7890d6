#include "dbtool/calendar_day.h"

#include <cstdio>

namespace yy {
namespace {

constexpr int kDaysInMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

bool is_calendar_day(int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= kDaysInMonth[month - 1];
}

CalendarDay calendar_day_of_index(int index) {
  CalendarDay d;
  d.month = 1;
  while (d.month < 12 && index >= kDaysInMonth[d.month - 1]) index -= kDaysInMonth[d.month++ - 1];
  d.day = index + 1;
  return d;
}

std::string day_text(int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d", month, day);
  return buf;
}

}  // namespace yy
