// What the system the tests run on can do, for the few cases that differ
// on Windows: the one place where a shared test learns it.
#ifndef YY_TESTS_TEST_PLATFORM_H_
#define YY_TESTS_TEST_PLATFORM_H_

#include <cstdlib>
#include <ctime>

namespace yy {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// Windows file names cannot hold control bytes; POSIX ones hold any byte but
// '/' and the zero byte.
inline constexpr bool kFileNamesHoldControlBytes = !kOnWindows;

// The Windows programs are made without libansilove: their preview's --png
// says so instead of drawing the picture.
inline constexpr bool kProgramsDrawPictures = !kOnWindows;

// Makes the C library's local time UTC in this process. Windows tests get
// TZ from the environment they are started in.
inline void use_utc_local_time() {
#ifndef _WIN32
  ::setenv("TZ", "UTC", 1);
  ::tzset();
#endif
}

}  // namespace yy

#endif  // YY_TESTS_TEST_PLATFORM_H_
