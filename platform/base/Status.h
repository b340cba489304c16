#pragma once

#include <string>
#include <utility>

namespace base {

// The result of an operation that can fail because of the world (disk, bad input, a library):
// ok, or an error with a message that says what failed. Cheap to copy. Any thread.
class [[nodiscard]] Status {
public:
    // What kind of failure an error is, for callers that answer a kind in words of their own.
    // DiskFull: a write found no room (the disk, the user's quota or the process's file size
    // limit); Other: anything else.
    enum class Kind { Other, DiskFull };

    Status() = default; // ok

    static Status ok() { return {}; }
    static Status error(std::string message, Kind kind = Kind::Other) { return Status(std::move(message), kind); }
    // The kind of a failed system call's error number (errno).
    static Kind kindOfSystemError(int number);

    bool isOk() const { return !failed_; }
    explicit operator bool() const { return isOk(); }
    const std::string& message() const { return message_; }
    Kind kind() const { return kind_; }

private:
    Status(std::string message, Kind kind)
        : failed_(true)
        , kind_(kind)
        , message_(std::move(message))
    {
    }

    bool failed_ = false;
    Kind kind_ = Kind::Other;
    std::string message_;
};

} // namespace base
