// The project's one error convention: an operation that can fail returns a
// Status; a failed Status carries the exact message to show the operator.
#ifndef YY_BASE_STATUS_H_
#define YY_BASE_STATUS_H_

#include <string>
#include <utility>

namespace yy {

class Status {
 public:
  // Success.
  Status() = default;

  // A failure whose message is shown to the operator as it stands.
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}

  bool failed_ = false;
  std::string message_;
};

}  // namespace yy

#endif  // YY_BASE_STATUS_H_
