#include "formats/history_database.h"

#include <gtest/gtest.h>

namespace yy {
namespace {

// The database is found beside the program however Windows names its path.
TEST(FindDbaseWindowsTest, BesideTheProgram) {
  struct Case {
    const char* program;
    const char* database;
  } cases[] = {
      {"C:\\BBS\\UTIL\\yoregen.exe", "C:\\BBS\\UTIL\\YOREGEN.DBF"},
      {"Z:\\work\\build-windows\\yoregen.exe", "Z:\\work\\build-windows\\YOREGEN.DBF"},
      {"C:/BBS/yoregen.exe", "C:/BBS/YOREGEN.DBF"},
      {"C:yoregen.exe", "C:YOREGEN.DBF"},
      {"yoregen.exe", "YOREGEN.DBF"},
  };
  for (const Case& c : cases) EXPECT_EQ(find_dbase("yoregen", "dbf", c.program), c.database) << c.program;
}

}  // namespace
}  // namespace yy
