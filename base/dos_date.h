// A calendar date as the programs use it: the local "today".
#ifndef YY_BASE_DOS_DATE_H_
#define YY_BASE_DOS_DATE_H_

namespace yy {

struct dosdate_t {
  int day = 1;        // 1-31
  int month = 1;      // 1-12
  int year = 1980;    // in full
  int dayofweek = 0;  // 0 Sunday .. 6 Saturday
};

// Today's local date from the system clock.
dosdate_t _dos_getdate();

}  // namespace yy

#endif  // YY_BASE_DOS_DATE_H_
