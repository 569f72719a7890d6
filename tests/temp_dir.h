// A scratch folder for a test, removed with everything in it afterwards.
#ifndef YY_TESTS_TEMP_DIR_H_
#define YY_TESTS_TEMP_DIR_H_

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace yy {

class TempDir {
 public:
#ifdef _WIN32
  // Windows has no mkdtemp: a fresh random name, made only when not taken.
  TempDir() {
    std::random_device random;
    for (;;) {
      std::string name = "yy-test-" + std::to_string(random());
      std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
      if (std::filesystem::create_directory(dir)) {
        path_ = dir.string();
        return;
      }
    }
  }
#else
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "yy-test-XXXXXX").string();
    path_ = ::mkdtemp(templ.data());
  }
#endif
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace yy

#endif  // YY_TESTS_TEMP_DIR_H_
