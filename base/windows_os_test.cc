// The Windows side of the operating-system layer, under Wine or Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "base/file.h"
#include "base/file_system.h"
#include "base/folder.h"
#include "base/folder_lock.h"
#include "base/program_path.h"
#include "base/replacement_file.h"
#include "base/temporary_name.h"
#include "base/windows_error.h"
#include "base/windows_path.h"
#include "tests/file_bytes.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

namespace fs = std::filesystem;

class WindowsFileTest : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return dir_.path() + "\\" + name; }
  std::vector<std::string> listing() const { return names_in(dir_.path()); }
  TempDir dir_;
};

// Holds `path` open as a reader that shares reading and writing but not
// deleting or renaming, as the C library's fopen opens a BBS node's file.
class Reader {
 public:
  explicit Reader(const std::string& path)
      : h_(::CreateFileW(wide_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr)) {}
  ~Reader() { close(); }
  bool open() const { return h_ != INVALID_HANDLE_VALUE; }
  void close() {
    if (open()) ::CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_;
};

TEST(WindowsPathTest, DirAndBaseNames) {
  struct Case {
    const char* path;
    const char* dir;
    const char* base;
  } cases[] = {
      {"C:\\BBS\\TEXT\\HISTORY.ANS", "C:\\BBS\\TEXT", "HISTORY.ANS"},
      {"C:\\HISTORY.ANS", "C:\\", "HISTORY.ANS"},
      {"C:HISTORY.ANS", "C:", "HISTORY.ANS"},
      {"HISTORY.ANS", ".", "HISTORY.ANS"},
      {"text/history.ans", "text", "history.ans"},
      {"\\HISTORY.ANS", "\\", "HISTORY.ANS"},
      {"\\\\server\\share\\H.ANS", "\\\\server\\share", "H.ANS"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dir_name(c.path), c.dir) << c.path;
    EXPECT_EQ(base_name(c.path), c.base) << c.path;
  }
  EXPECT_EQ(join_path("C:\\", "X"), "C:\\X");
  EXPECT_EQ(join_path("C:", "X"), "C:X");
  EXPECT_EQ(join_path("C:\\BBS", "X"), "C:\\BBS\\X");
}

TEST(WindowsPathTest, Cp437BytesBecomeTheirCharacters) {
  // "ÄBER ½.ANS" in CP437.
  // clang-format off
  const std::string path = "C:\\\x8E" "BER \xAB.ANS";
  // clang-format on
  EXPECT_EQ(wide_path(path), L"C:\\\u00C4BER \u00BD.ANS");
  EXPECT_EQ(cp437_path(wide_path(path)), path);
  // What CP437 cannot hold names no file.
  EXPECT_EQ(cp437_path(L"a\u20ACb"), "a?b");
}

// A listed error reads as on POSIX systems, any other in the system's own
// words (which differ between Windows and Wine) on one line with its number,
// and one the system cannot word as its number alone.
TEST(WindowsErrorTest, CausesAreWordsOnOneLine) {
  EXPECT_EQ(windows_status(Status::Code::kCannotOpen, "open F", ERROR_ACCESS_DENIED).message(),
            "open F: Permission denied");
  EXPECT_EQ(windows_status(Status::Code::kCannotOpen, "open F", 0x2000FFFFu).message(),
            "open F: Windows error 536936447");
  const std::string worded = windows_status(Status::Code::kCannotOpen, "open F", ERROR_INVALID_HANDLE).message();
  const std::string prefix = "open F: ", suffix = " (Windows error 6)";
  ASSERT_GT(worded.size(), prefix.size() + suffix.size()) << worded;
  EXPECT_EQ(worded.substr(0, prefix.size()), prefix) << worded;
  EXPECT_EQ(worded.substr(worded.size() - suffix.size()), suffix) << worded;
  EXPECT_EQ(worded.find_first_of("\r\n"), std::string::npos) << worded;
  EXPECT_NE(worded[worded.size() - suffix.size() - 1], '.') << worded;
}

TEST(WindowsPathTest, DosDeviceNames) {
  for (const char* device : {"NUL", "nul", "CON", "PRN", "AUX", "COM1", "LPT9", "NUL.ANS", "C:\\BBS\\NUL", "con "}) {
    EXPECT_TRUE(is_dos_device(device)) << device;
  }
  for (const char* file : {"NULL", "COM0", "COM10", "CONSOLE.ANS", "X.NUL", "C:\\NUL\\X.ANS", ""}) {
    EXPECT_FALSE(is_dos_device(file)) << file;
  }
}

TEST_F(WindowsFileTest, Cp437PathIsTheFileOfThatName) {
  // clang-format off
  const std::string name = "\x8E" "BER\x81.ANS";  // ÄBERü.ANS
  // clang-format on
  ASSERT_TRUE(replace_file(at(name), "screen").ok());
  // The file carries the UTF-16 name, as other Windows programs see it.
  std::ifstream in(fs::path(wide_path(dir_.path())) / L"\u00C4BER\u00FC.ANS", std::ios::binary);
  std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(seen, "screen");
  std::string bytes;
  std::uint64_t size = 0;
  ASSERT_TRUE(read_file_prefix(at(name), 100, &bytes, &size).ok());
  EXPECT_EQ(bytes, "screen");
  EXPECT_EQ(listing().size(), 1u);
}

TEST_F(WindowsFileTest, NulIsADeviceWrittenInPlace) {
  const FileInfo info = file_info("NUL");
  EXPECT_TRUE(info.exists);
  EXPECT_FALSE(info.regular);
  File file;
  ASSERT_TRUE(File::open("NUL", File::Mode::kWriteTruncate, &file).ok());
  EXPECT_TRUE(file.write("gone").ok());
  EXPECT_TRUE(file.close().ok());
  // A configuration saved to it is written in place, nothing made beside it.
  const auto before = fs::current_path();
  fs::current_path(dir_.path());
  EXPECT_TRUE(replace_file("NUL", "162 bytes").ok());
  EXPECT_TRUE(replace_file("nul.cfg", "162 bytes").ok());
  fs::current_path(before);
  EXPECT_EQ(listing(), std::vector<std::string>{});
}

TEST_F(WindowsFileTest, ReplaceWaitsForAReaderToLetGo) {
  write_bytes(at("f"), "old");
  Reader reader(at("f"));
  ASSERT_TRUE(reader.open());
  std::thread letting_go([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    reader.close();
  });
  Status s = replace_file(at("f"), "new");
  letting_go.join();
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(slurp(at("f")), "new");
  EXPECT_EQ(listing(), std::vector<std::string>{"f"});
}

TEST_F(WindowsFileTest, ReaderThatNeverLetsGoFailsInBoundedTimeKeepingTheOldFile) {
  write_bytes(at("f"), "old");
  Reader reader(at("f"));
  ASSERT_TRUE(reader.open());
  const auto start = std::chrono::steady_clock::now();
  Status s = replace_file(at("f"), "new");
  const auto waited = std::chrono::steady_clock::now() - start;
  reader.close();
  if (s.ok()) GTEST_SKIP() << "this system replaces a file a reader holds open";
  EXPECT_EQ(s.code(), Status::Code::kCannotWrite);
  EXPECT_LT(waited, std::chrono::seconds(30));
  EXPECT_EQ(slurp(at("f")), "old");
  EXPECT_EQ(listing(), std::vector<std::string>{"f"});
}

TEST_F(WindowsFileTest, WhatNoWaitCanReplaceIsRefusedAtOnce) {
  write_bytes(at("read-only"), "old");
  ASSERT_TRUE(::SetFileAttributesW(wide_path(at("read-only")).c_str(), FILE_ATTRIBUTE_READONLY));
  fs::create_directory(at("folder"));
  struct Case {
    const char* name;
    Status::Code code;
  } cases[] = {
      // Refused at its opening for writing, as on POSIX systems, Wine run as root too.
      {"read-only", Status::Code::kCannotOpen},
      {"folder", Status::Code::kCannotOpen},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    Status s = replace_file(at(c.name), "new");
    EXPECT_EQ(s.code(), c.code) << c.name << ": " << s.message();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
  }
  // Refused by the rename itself, whoever calls it.
  Status renamed = rename_file(at("folder"), at("read-only"));
  EXPECT_EQ(renamed.root_cause(), "Permission denied");
  EXPECT_EQ(slurp(at("read-only")), "old");
  EXPECT_TRUE(fs::is_directory(at("folder")));
  EXPECT_EQ(listing(), (std::vector<std::string>{"folder", "read-only"}));
  ::SetFileAttributesW(wide_path(at("read-only")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileTest, ReadsAtAnOffsetKeepThePositionOfAppending) {
  write_bytes(at("f"), "head");
  File file;
  ASSERT_TRUE(File::open(at("f"), File::Mode::kAppend, &file).ok());
  char buf[2];
  std::size_t got = 0;
  ASSERT_TRUE(file.read_at(0, buf, sizeof buf, &got).ok());
  EXPECT_EQ(got, 2u);
  ASSERT_TRUE(file.write("+tail").ok());
  ASSERT_TRUE(file.truncate(6).ok());
  ASSERT_TRUE(file.close().ok());
  EXPECT_EQ(slurp(at("f")), "head+t");
}

TEST_F(WindowsFileTest, MissingFileIsNotFound) {
  File file;
  Status s = File::open(at("absent"), File::Mode::kRead, &file);
  EXPECT_EQ(s.code(), Status::Code::kNotFound);
  EXPECT_EQ(s.root_cause(), "No such file or directory");
  EXPECT_FALSE(file_info(at("absent")).exists);
}

TEST_F(WindowsFileTest, HardLinkNamesTheSameFileAndATakenNameIsBusy) {
  write_bytes(at("f"), "bytes");
  ASSERT_TRUE(make_hard_link(at("f"), at("g")).ok());
  EXPECT_TRUE(file_info(at("f")).same_file(file_info(at("g"))));
  EXPECT_EQ(make_hard_link(at("f"), at("g")).code(), Status::Code::kBusy);
}

TEST_F(WindowsFileTest, FolderLockIsExclusiveAndItsWaitBounded) {
  using std::chrono::milliseconds;
  Folder folder;
  ASSERT_TRUE(Folder::open(dir_.path(), &folder).ok());
  auto lock = std::make_unique<FolderLock>();
  ASSERT_TRUE(lock->lock(folder, milliseconds(0)).ok());
  // Held: a second lock gives up after its wait, about the folder.
  FolderLock refused;
  Status s = refused.lock(folder, milliseconds(100));
  EXPECT_EQ(s.code(), Status::Code::kBusy);
  EXPECT_EQ(s.subject(), dir_.path());
  std::atomic<bool> second_held{false};
  std::thread second([&] {
    FolderLock other;
    second_held = other.lock(folder, milliseconds(5000)).ok();
  });
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_FALSE(second_held);
  lock.reset();
  second.join();
  EXPECT_TRUE(second_held);
}

TEST_F(WindowsFileTest, TemporaryNamesAreKnownByTheirCheck) {
  const std::string target = at("OUT.ANS");
  const std::string temp = temporary_name_beside(target);
  EXPECT_EQ(dir_name(temp), dir_.path());
  EXPECT_TRUE(is_temporary_name_for(target, base_name(temp))) << temp;
  std::string other = base_name(temp);
  other.back() = other.back() == 'a' ? 'b' : 'a';
  EXPECT_FALSE(is_temporary_name_for(target, other));
  EXPECT_FALSE(is_temporary_name_for(target, ".OUT.ANS.backup"));
  // A killed run's leftover goes, the operator's look-alike stays.
  write_bytes(temp, "left");
  write_bytes(at(".OUT.ANS.backup"), "mine");
  Place place;
  ASSERT_TRUE(find_place(target, &place).ok());
  remove_stale_replacements(place);
  EXPECT_EQ(listing(), std::vector<std::string>{".OUT.ANS.backup"});
}

TEST_F(WindowsFileTest, SamePlaceInAnyCaseAndSameFileByItsIndex) {
  write_bytes(at("f"), "x");
  EXPECT_TRUE(same_place(at("f"), dir_.path() + "\\.\\F"));
  EXPECT_TRUE(same_file(at("f"), dir_.path() + "/F"));
  ASSERT_TRUE(make_hard_link(at("f"), at("g")).ok());
  EXPECT_TRUE(same_file(at("f"), at("g")));
  EXPECT_FALSE(same_place(at("f"), at("g")));
  EXPECT_EQ(file_info(at("f")).links, 2u);
  std::vector<std::string> names;
  ASSERT_TRUE(list_folder(dir_.path(), &names).ok());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"f", "g"}));
}

TEST(WindowsProgramPathTest, IsThisProgramsFile) {
  const std::string self = own_program_path(nullptr);
  EXPECT_TRUE(self.ends_with("base_tests.exe")) << self;
  EXPECT_TRUE(file_info(self).regular) << self;
}

}  // namespace
}  // namespace yy
