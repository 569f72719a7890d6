// The leap-year calendar the history database follows: the days of a leap
// year as month and day, the day index that places a day's record in the
// 366-record file, and the "MM-DD" form of a day.
#ifndef YY_FORMATS_CALENDAR_H_
#define YY_FORMATS_CALENDAR_H_

#include <string>

namespace yy {

struct CalendarDay {
  int month = 0;  // 1-12
  int day = 0;    // 1-31
};

// The number of days in a leap year, one record each.
inline constexpr int kDaysInLeapYear = 366;

// The record number of a calendar day in a leap year: 1 January is 0,
// 29 February 59, 31 December 365. Month 1-12, day 1-31, not checked further.
int day_index(int month, int day);

// The number of days of `month` (1-12) in a leap year.
int days_in_month(int month);

// True when `month` and `day` name a day of a leap year (29 February included).
bool is_calendar_day(int month, int day);

// The day whose record number is `index`, 0-365; the inverse of day_index.
CalendarDay calendar_day_of_index(int index);

// "MM-DD", as the source text writes a date (wider numbers in full).
std::string day_text(int month, int day);

}  // namespace yy

#endif  // YY_FORMATS_CALENDAR_H_
