#include "base/console_text_output.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include <gtest/gtest.h>

namespace yy {
namespace {

// The console of this process as a stream, as a program's standard output
// is when it runs in one.
class ConsoleStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::GetConsoleWindow() == nullptr) ::AllocConsole();
    console_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (console_ == INVALID_HANDLE_VALUE || !::GetConsoleMode(console_, &mode)) GTEST_SKIP() << "no console here";
    stream_ = ::_fdopen(::_open_osfhandle(reinterpret_cast<std::intptr_t>(console_), _O_BINARY), "wb");
    ASSERT_NE(stream_, nullptr);
  }
  void TearDown() override {
    if (stream_ != nullptr) std::fclose(stream_);  // closes the handle too
  }

  HANDLE console_ = INVALID_HANDLE_VALUE;
  std::FILE* stream_ = nullptr;
};

// The code page and the processing of SGR codes are the run's while it
// lasts, and the console's own again after it, from a UTF-8 console (as
// Windows Terminal's) as from the PC's code page.
TEST_F(ConsoleStreamTest, TheRunsCodePageAndSgrCodesWhileItLastsThenTheConsolesOwn) {
  struct Case {
    UINT before;
    ConsoleTextOutput::Glyphs glyphs;
    UINT during;
  } cases[] = {
      {CP_UTF8, ConsoleTextOutput::Glyphs::kCp437, 437},
      {850, ConsoleTextOutput::Glyphs::kCp437, 437},
      {437, ConsoleTextOutput::Glyphs::kUtf8, CP_UTF8},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(::SetConsoleOutputCP(c.before));
    ASSERT_TRUE(::SetConsoleMode(console_, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT));
    {
      const ConsoleTextOutput output(stream_, c.glyphs);
      EXPECT_EQ(::GetConsoleOutputCP(), c.during) << c.before;
      DWORD mode = 0;
      ::GetConsoleMode(console_, &mode);
      EXPECT_NE(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u) << c.before;
      EXPECT_FALSE(output.utf8());
    }
    EXPECT_EQ(::GetConsoleOutputCP(), c.before);
    DWORD mode = 0;
    ::GetConsoleMode(console_, &mode);
    EXPECT_EQ(mode, DWORD{ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT}) << c.before;
  }
}

// Output into a file leaves the console as it is.
TEST_F(ConsoleStreamTest, AFileLeavesTheConsoleAsItIs) {
  ASSERT_TRUE(::SetConsoleOutputCP(CP_UTF8));
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    const ConsoleTextOutput output(file, ConsoleTextOutput::Glyphs::kCp437);
    EXPECT_EQ(::GetConsoleOutputCP(), UINT{CP_UTF8});
  }
  std::fclose(file);
}

}  // namespace
}  // namespace yy
