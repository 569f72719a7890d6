// Whole files as bytes, for tests that set up and compare display files,
// configurations and databases.
#ifndef YY_TESTS_FILE_BYTES_H_
#define YY_TESTS_FILE_BYTES_H_

#include <fstream>
#include <sstream>
#include <string>

namespace yy {

// The file's bytes; empty when it cannot be read.
inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Makes the file hold exactly `bytes`.
inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace yy

#endif  // YY_TESTS_FILE_BYTES_H_
