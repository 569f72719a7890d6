// The days of a leap year as month and day, the order of the history
// database's records, and their "MM-DD" form.
#ifndef YY_DBTOOL_CALENDAR_DAY_H_
#define YY_DBTOOL_CALENDAR_DAY_H_

#include <string>

namespace yy {

struct CalendarDay {
  int month = 0;  // 1-12
  int day = 0;    // 1-31
};

// True when `month` and `day` name a day of a leap year (29 February included).
bool is_calendar_day(int month, int day);

// The day whose record number is `index`, 0-365; the inverse of day_index.
CalendarDay calendar_day_of_index(int index);

// "MM-DD", as the source text writes a date (wider numbers in full).
std::string day_text(int month, int day);

}  // namespace yy

#endif  // YY_DBTOOL_CALENDAR_DAY_H_
