// The names of temporary files beside a target, the same on every system
// (built on file_system.h's names and limits).
#ifndef YY_BASE_TEMPORARY_NAME_H_
#define YY_BASE_TEMPORARY_NAME_H_

#include <cstddef>
#include <string>

namespace yy {

// A name for a temporary file beside `target`, hidden, unpredictable and
// not in use when made: ".NAME.XXXXXX" in the folder of `target`, NAME
// shortened so that the name stays within the file system's limit, the last
// two X a check of the rest, which tells it from a name someone chose.
std::string temporary_name_beside(const std::string& target);

// True when `name`, a name in the folder of `target`, is one that
// temporary_name_beside(target) gives, its check included.
bool is_temporary_name_for(const std::string& target, const std::string& name);

// The same for `target_name`, a name in a folder whose longest name is
// `name_limit` (Folder::name_limit): the temporary file's name alone.
std::string temporary_name_for(const std::string& target_name, std::size_t name_limit);
bool is_temporary_name_for(const std::string& target_name, const std::string& name, std::size_t name_limit);

}  // namespace yy

#endif  // YY_BASE_TEMPORARY_NAME_H_
