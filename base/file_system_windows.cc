// Names in the file system on Windows, through the wide-character calls.
#include "base/file_system.h"

#include <windows.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include "base/windows_error.h"
#include "base/windows_path.h"

namespace yy {
namespace {

using Code = Status::Code;

// The longest name of one folder entry, in UTF-16 units (one per CP437 byte).
constexpr std::size_t kMaxNameLength = 255;

// How long a rename over a file that another program holds open is retried:
// Windows refuses to replace such a file ("access denied") until it is closed,
// and a BBS node reads a display file only for a moment.
constexpr auto kReplaceRetryTime = std::chrono::seconds(5);

// The end of the root of `path` ("C:\", "\", "C:"): its parts start there.
std::size_t root_length(const std::string& path) {
  std::size_t n = 0;
  if (path.size() >= 2 && path[1] == ':') n = 2;
  if (n < path.size() && is_path_separator(path[n])) ++n;
  return n;
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (ok()) ::CloseHandle(h_);
  }
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

// Opens `path` for inspecting it only; `follow` false describes a link itself.
HANDLE open_for_info(const std::string& path, bool follow) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return ::CreateFileW(wide_path(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags, nullptr);
}

FileInfo info_at(const std::string& path, bool follow) {
  FileInfo info;
  if (is_dos_device(path)) {
    info.exists = true;  // a device: written in place
    return info;
  }
  Handle h(open_for_info(path, follow));
  if (!h.ok()) return FileInfo{};
  const DWORD type = ::GetFileType(h.get());
  info.exists = true;
  if (type != FILE_TYPE_DISK) return info;
  BY_HANDLE_FILE_INFORMATION bh;
  if (!::GetFileInformationByHandle(h.get(), &bh)) return info;
  info.directory = (bh.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.symlink = !follow && (bh.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  info.regular = !info.directory && !info.symlink;
  info.size = (static_cast<std::uint64_t>(bh.nFileSizeHigh) << 32) | bh.nFileSizeLow;
  info.mode = (bh.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  info.device = bh.dwVolumeSerialNumber;
  info.inode = (static_cast<std::uint64_t>(bh.nFileIndexHigh) << 32) | bh.nFileIndexLow;
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(bh.ftLastWriteTime.dwHighDateTime) << 32) | bh.ftLastWriteTime.dwLowDateTime;
  info.modified_ns = static_cast<std::int64_t>((ticks - 116444736000000000ull) * 100);
  info.links = bh.nNumberOfLinks;
  return info;
}

// The final path of the open `h`, without the "\\?\" the call puts before it.
std::string final_path(HANDLE h) {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    DWORD n = ::GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), FILE_NAME_NORMALIZED);
    if (n == 0) return {};
    if (n < buf.size()) {
      std::wstring p(buf.data(), n);
      if (p.starts_with(L"\\\\?\\UNC\\"))
        p = L"\\\\" + p.substr(8);
      else if (p.starts_with(L"\\\\?\\"))
        p = p.substr(4);
      return cp437_path(p);
    }
    buf.resize(n + 1);
  }
}

DWORD attributes(const std::string& path) { return ::GetFileAttributesW(wide_path(path).c_str()); }

}  // namespace

std::string dir_name(const std::string& path) {
  const std::size_t root = root_length(path);
  std::size_t sep = path.find_last_of("\\/");
  if (sep == std::string::npos || sep < root) return root > 0 ? path.substr(0, root) : ".";
  if (sep + 1 == root) return path.substr(0, root);
  return path.substr(0, sep);
}

std::string base_name(const std::string& path) {
  const std::size_t root = root_length(path);
  std::size_t sep = path.find_last_of("\\/");
  if (sep == std::string::npos || sep < root) return path.substr(root);
  return path.substr(sep + 1);
}

FileInfo file_info(const std::string& path) { return info_at(path, true); }

FileInfo link_info(const std::string& path) { return info_at(path, false); }

Status follow_links(const std::string& path, std::string* target) {
  *target = path;
  if (!link_info(path).symlink) return Status();
  Handle h(open_for_info(path, true));
  if (!h.ok()) return Status();  // a dangling link is replaced itself
  const std::string final = final_path(h.get());
  if (!final.empty()) *target = final;
  return Status();
}

std::string real_path(const std::string& path) {
  if (is_dos_device(path)) return path;
  Handle h(open_for_info(path, true));
  if (!h.ok()) return {};
  std::string resolved = final_path(h.get());
  if (!resolved.empty()) return resolved;
  std::vector<wchar_t> buf(32768);
  DWORD n = ::GetFullPathNameW(wide_path(path).c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
  return n > 0 && n < buf.size() ? cp437_path(std::wstring_view(buf.data(), n)) : std::string();
}

bool is_executable(const std::string& path) {
  const DWORD attrs = attributes(path);
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
  for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return ext == ".EXE" || ext == ".COM" || ext == ".BAT" || ext == ".CMD";
}

Status make_hard_link(const std::string& existing, const std::string& new_path) {
  if (::CreateHardLinkW(wide_path(new_path).c_str(), wide_path(existing).c_str(), nullptr)) return Status();
  const DWORD err = ::GetLastError();
  const bool taken = err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS;
  return windows_status(taken ? Code::kBusy : Code::kCannotWrite, "link " + new_path, err);
}

Status rename_file(const std::string& from, const std::string& to) {
  const std::wstring wide_from = wide_path(from);
  const std::wstring wide_to = wide_path(to);
  const auto give_up = std::chrono::steady_clock::now() + kReplaceRetryTime;
  auto pause = std::chrono::milliseconds(10);
  // Windows refuses to replace a read-only file, however long one waits;
  // said here so that every Windows version and Wine refuse it alike.
  // A folder in the target's place is refused at once as well.
  const DWORD target_attrs = attributes(to);
  if (target_attrs != INVALID_FILE_ATTRIBUTES &&
      (target_attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return windows_status(Code::kCannotWrite, "rename " + from + " to " + to, ERROR_ACCESS_DENIED);
  }
  for (;;) {
    if (::MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return Status();
    }
    const DWORD err = ::GetLastError();
    const bool held_open = err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION;
    if (!held_open || std::chrono::steady_clock::now() >= give_up) {
      return windows_status(Code::kCannotWrite, "rename " + from + " to " + to, err);
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(250));
  }
}

Status remove_file(const std::string& path) {
  const std::wstring wide = wide_path(path);
  if (::DeleteFileW(wide.c_str())) return Status();
  DWORD err = ::GetLastError();
  // A read-only file is removed as on POSIX systems, where only the folder counts.
  const DWORD attrs = ::GetFileAttributesW(wide.c_str());
  if (err == ERROR_ACCESS_DENIED && attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY) != 0 &&
      ::SetFileAttributesW(wide.c_str(), attrs & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))) {
    if (::DeleteFileW(wide.c_str())) return Status();
    err = ::GetLastError();
  }
  return windows_status(Code::kCannotWrite, "remove " + path, err);
}

Status list_folder(const std::string& dir, std::vector<std::string>* names) {
  names->clear();
  WIN32_FIND_DATAW entry;
  HANDLE find = ::FindFirstFileW(wide_path(join_path(dir, "*")).c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    if (err == ERROR_FILE_NOT_FOUND) return Status();  // no entry at all, not even "."
    return windows_status(Code::kCannotRead, "open folder " + dir, err);
  }
  do {
    const std::string name = cp437_path(entry.cFileName);
    if (name != "." && name != "..") names->push_back(name);
  } while (::FindNextFileW(find, &entry));
  const DWORD err = ::GetLastError();
  ::FindClose(find);
  if (err != ERROR_NO_MORE_FILES) return windows_status(Code::kCannotRead, "read folder " + dir, err);
  return Status();
}

bool same_file(const std::string& a, const std::string& b) {
  const FileInfo fa = file_info(a), fb = file_info(b);
  if (fa.exists && fb.exists && fa.regular && fb.regular) return fa.same_file(fb);
  if (fa.exists != fb.exists) return false;
  return same_place(a, b);
}

bool same_place(const std::string& a, const std::string& b) {
  // Windows names are the same name in any case.
  auto resolved = [](const std::string& path) {
    std::string target;
    if (!follow_links(path, &target).ok()) target = path;
    std::vector<wchar_t> buf(32768);
    const DWORD n = ::GetFullPathNameW(wide_path(target).c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    std::wstring full = n > 0 && n < buf.size() ? std::wstring(buf.data(), n) : wide_path(target);
    ::CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    return full;
  };
  return resolved(a) == resolved(b);
}

bool is_own_file(const FileInfo&) { return true; }

std::uint32_t new_file_mode() { return 0666; }

std::size_t max_name_length(const std::string&) { return kMaxNameLength; }

}  // namespace yy
