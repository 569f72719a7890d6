// The project's one error convention: an operation that can fail returns a
// Status. A failed Status carries what kind of thing failed and its cause, as
// plain text without a line end ("rename /srv/a.ans: Permission denied");
// callers add what they were doing on the way up, and only a program's top
// level words the failure for the operator and picks the exit status.
#ifndef YY_BASE_STATUS_H_
#define YY_BASE_STATUS_H_

#include <string>
#include <utility>

namespace yy {

class [[nodiscard]] Status {
 public:
  enum class Code {
    kOk,
    kNotFound,    // the file or folder does not exist
    kCannotOpen,  // it exists, or might be made, but cannot be opened or created
    kCannotRead,
    kCannotWrite,  // writing, flushing, renaming or removing failed
    kBusy,         // another process holds what is needed
    kCannotLock,   // the lock that keeps runs apart could not be taken at all
    kInvalid,      // the input or the request is not acceptable
    kCancelled,    // the user or a signal ended it before it was done
    kUnsafeLink,   // a symbolic link that the rule guarding shared folders forbids following
    kNoSafeWay,    // only a rewrite in place was left, and it would risk the old contents
    kChanged,      // the file kept changing while its new version was built
    kDamaged,      // a write in place failed after old bytes were overwritten
    kUnfinished,   // an earlier run was stopped while it rewrote a file in place
  };

  // Success.
  Status() = default;

  // A failure of kind `code` whose cause reads `cause`.
  static Status error(Code code, const std::string& cause) { return Status(code, cause, cause); }
  // A failure of kind `code` from the system error `err` (an errno value) while doing `what`.
  static Status from_errno(Code code, const std::string& what, int err);

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  // The cause with what was being done, empty for success.
  const std::string& message() const { return message_; }
  // The first cause alone, without what was being done ("Permission denied").
  const std::string& root_cause() const { return root_cause_; }

  // The same failure with `what` put before its cause ("what: cause"); success stays success.
  Status context(const std::string& what) const;

  // The same failure, about `subject`: the file or thing it concerns, named
  // as the operator named it, for the top level's message.
  Status about(std::string subject) const;
  // What the failure is about; empty when not said.
  const std::string& subject() const { return subject_; }

 private:
  Status(Code code, std::string message, std::string root_cause)
      : code_(code), message_(std::move(message)), root_cause_(std::move(root_cause)) {}

  Code code_ = Code::kOk;
  std::string message_;
  std::string root_cause_;
  std::string subject_;
};

}  // namespace yy

#endif  // YY_BASE_STATUS_H_
