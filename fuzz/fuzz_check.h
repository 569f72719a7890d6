// The check every fuzz target makes of what must hold: a property that does
// not hold stops the run as a crash, so libFuzzer keeps the input that broke it.
#ifndef YY_FUZZ_FUZZ_CHECK_H_
#define YY_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>

#define YY_FUZZ_CHECK(cond)                                                                   \
  do {                                                                                        \
    if (!(cond)) {                                                                            \
      std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)

#endif  // YY_FUZZ_FUZZ_CHECK_H_
