# The Windows build (cmake/mingw-w64-x86_64.cmake): programs linked fully
# static, so they need no DLL beyond the system's, and GoogleTest compiled
# from the sources Debian's googletest package installs.
add_link_options(-static)
# Wide-character Win32 calls; no min/max macros from windows.h.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

set(YY_GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH
    "The GoogleTest sources (Debian package googletest)")
if(NOT EXISTS ${YY_GTEST_SOURCE_DIR}/src/gtest-all.cc)
  message(FATAL_ERROR "No GoogleTest sources in ${YY_GTEST_SOURCE_DIR}: apt-get install googletest")
endif()
add_library(yy_gtest STATIC ${YY_GTEST_SOURCE_DIR}/src/gtest-all.cc)
target_include_directories(yy_gtest SYSTEM PUBLIC ${YY_GTEST_SOURCE_DIR}/include
                           PRIVATE ${YY_GTEST_SOURCE_DIR})
add_library(yy_gtest_main STATIC ${YY_GTEST_SOURCE_DIR}/src/gtest_main.cc)
target_link_libraries(yy_gtest_main PUBLIC yy_gtest)
# Not our code: its warnings are not ours to fix.
set_target_properties(yy_gtest yy_gtest_main PROPERTIES COMPILE_OPTIONS -w)
add_library(GTest::gtest ALIAS yy_gtest)
add_library(GTest::gtest_main ALIAS yy_gtest_main)
