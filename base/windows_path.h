// Paths on Windows: the programs hold paths as CP437 text, as DOS did, and
// hand them to the wide-character calls of the Win32 API through the
// project's one CP437 table.
#ifndef YY_BASE_WINDOWS_PATH_H_
#define YY_BASE_WINDOWS_PATH_H_

#include <string>
#include <string_view>

#include "base/file_system.h"  // join_path

namespace yy {

// The UTF-16 form of the CP437 path `path`: ASCII as it is, every byte from
// 0x80 on as its glyph.
std::wstring wide_path(std::string_view path);

// The CP437 form of the UTF-16 path `path`; a character CP437 cannot hold
// becomes '?', which no file name holds.
std::string cp437_path(std::wstring_view path);

// True when `path` names a DOS device (CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9, in any case, with or without an extension or a folder), which
// is written in place and never replaced.
bool is_dos_device(std::string_view path);

// True for the characters that part a Windows path: '\\' and '/'.
inline bool is_path_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace yy

#endif  // YY_BASE_WINDOWS_PATH_H_
