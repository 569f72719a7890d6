// Rewriting a display file in place, for a folder that takes no temporary
// file: old bytes are overwritten only after the part past the old end is
// written, so that a full disk fails first, and moved only once a copy of
// them is on the disk elsewhere.
#ifndef YY_GENERATOR_REWRITE_IN_PLACE_H_
#define YY_GENERATOR_REWRITE_IN_PLACE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/folder.h"
#include "base/status.h"

namespace yy {

// Writes `screen` over the file at `target` (found as `before`; made when
// missing), the file `name` of the configuration: CREATE's way. kDamaged
// when a write failed after old bytes were overwritten.
Status overwrite_in_place(const std::string& name, const Place& target, const FileInfo& before,
                          std::string_view screen);

// Rewrites a regular file in place as old[0, from) + screen + old[from, end),
// for a folder that takes no temporary file, once a copy of the old
// contents is on the disk elsewhere. The part beyond the old end is
// written first, so a full disk fails before any old byte is overwritten;
// the rest moves up from the end backwards, so no byte is overwritten before
// it has been moved.
Status shift_in_place(const std::string& name, const Place& target, const FileInfo& copied_as, std::uint64_t from,
                      std::optional<std::uint64_t> mark, std::string_view screen);

}  // namespace yy

#endif  // YY_GENERATOR_REWRITE_IN_PLACE_H_
