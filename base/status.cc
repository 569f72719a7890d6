#include "base/status.h"

#include <cerrno>
#include <cstring>

namespace yy {

Status Status::from_errno(Code code, const std::string& what, int err) {
  if (err == ENOENT && (code == Code::kCannotOpen || code == Code::kCannotRead)) code = Code::kNotFound;
  const std::string reason = std::strerror(err);
  return Status(code, what + ": " + reason, reason);
}

Status Status::context(const std::string& what) const {
  if (ok()) return *this;
  Status s = *this;
  s.message_ = what + ": " + message_;
  return s;
}

Status Status::about(std::string subject) const {
  Status s = *this;
  if (!s.ok()) s.subject_ = std::move(subject);
  return s;
}

}  // namespace yy
