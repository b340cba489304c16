#pragma once

#include <string>
#include <utility>

namespace base {

// The result of an operation that can fail because of the world (disk, bad input, a library):
// ok, or an error with a message that says what failed. Cheap to copy. Any thread.
class [[nodiscard]] Status {
public:
    Status() = default; // ok

    static Status ok() { return {}; }
    static Status error(std::string message) { return Status(std::move(message)); }

    bool isOk() const { return !failed_; }
    explicit operator bool() const { return isOk(); }
    const std::string& message() const { return message_; }

private:
    explicit Status(std::string message)
        : failed_(true)
        , message_(std::move(message))
    {
    }

    bool failed_ = false;
    std::string message_;
};

} // namespace base
