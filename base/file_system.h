// Names in the file system: inspecting, linking, renaming and removing
// files by path, and the folder and last part of a path.
#ifndef YY_BASE_FILE_SYSTEM_H_
#define YY_BASE_FILE_SYSTEM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/status.h"

namespace yy {

// The folder part of `path` ("." for a bare name).
std::string dir_name(const std::string& path);
// The last part of `path`.
std::string base_name(const std::string& path);
// `name` inside the folder `dir`, with the system's one separator between
// them (none after a Windows drive or root, "C:" or "C:\\").
std::string join_path(const std::string& dir, const std::string& name);

// What stands at `path`, links followed; `exists` false when nothing does.
FileInfo file_info(const std::string& path);
// What stands at `path` itself: a link is described, not followed.
FileInfo link_info(const std::string& path);

// The file a write to `path` lands in, in `*target`: `path` with its chain
// of symbolic links followed; a dangling link gives the path it names. A
// link whose text names no path (a descriptor's link under /proc to a pipe)
// is left for the kernel to follow: `*target` is that link. Fails with
// kUnsafeLink, whatever the machine's setting, on a link that the kernel's
// protection of shared folders refuses to follow: one in a sticky
// world-writable folder, owned neither by this process's user nor by the
// folder's owner, whether it is the last part of a path or a folder on the
// way; with kCannotOpen on a maze of links that lead through themselves.
Status follow_links(const std::string& path, std::string* target);

// The real path of `path`, every link and "." or ".." resolved; empty when
// it does not exist.
std::string real_path(const std::string& path);

// True when this process may run the file at `path`: a regular file, links
// followed, with the execute bit of this user's class.
bool is_executable(const std::string& path);

// A second name `new_path` for the file `existing`; fails with kBusy when
// the name is taken.
Status make_hard_link(const std::string& existing, const std::string& new_path);
// Renames `from` over `to` in one step.
Status rename_file(const std::string& from, const std::string& to);
// Removes the name `path`.
Status remove_file(const std::string& path);

// The names in the folder `dir`, "." and ".." left out.
Status list_folder(const std::string& dir, std::vector<std::string>* names);

// True when `a` and `b` name one file: the same device and inode when both
// exist, otherwise the same place (same_place).
bool same_file(const std::string& a, const std::string& b);
// True when `a` and `b` are one name, once their links and their folders'
// paths are resolved: unlike same_file, two hard links of one file are two
// places.
bool same_place(const std::string& a, const std::string& b);

// True when the file `info` describes belongs to this process's user; every
// file does on a system whose folders' permissions alone keep users apart.
bool is_own_file(const FileInfo& info);

// The permission bits a new file gets: 0666 less the umask.
std::uint32_t new_file_mode();

// The longest name of one entry in the folder `dir`: 255, or less where the
// folder's file system says so.
std::size_t max_name_length(const std::string& dir);

}  // namespace yy

#endif  // YY_BASE_FILE_SYSTEM_H_
