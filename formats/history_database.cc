#include "formats/history_database.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

namespace yy {

std::string find_dbase(std::string_view base, std::string_view ext, const std::string& input_path) {
  std::size_t slash = input_path.rfind('/');
  std::string path = slash == std::string::npos ? std::string() : input_path.substr(0, slash + 1);
  std::string name = std::string(base) + "." + std::string(ext);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return path + name;
}

HistoryDatabase::~HistoryDatabase() {
  if (fd_ >= 0) ::close(fd_);
}

bool HistoryDatabase::Open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

recordstruct HistoryDatabase::Read(int index) const {
  HistoryBytes bytes{};
  std::size_t got = 0;
  const off_t offset = static_cast<off_t>(index) * static_cast<off_t>(kHistoryRecordSize);
  while (got < bytes.size()) {
    ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A part of a record is no record: the dates cannot match and nothing is written.
  if (got != bytes.size()) return recordstruct{};
  return decode_history_record(bytes);
}

}  // namespace yy
