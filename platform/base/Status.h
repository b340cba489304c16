#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace base {

// The result of an operation that can fail because of the world (disk, bad input, a library):
// ok, or an error with a message that says what failed and a kind that says what sort of failure
// it was. Cheap to copy. Any thread.
//
// The message is for the log; what the user reads is worded from the kind, in one place of the
// app. A failure handed on with more context keeps its kind:
//   if (auto status = store.save(); !status)
//       return status.withPrefix("The expense could not be saved: ");
class [[nodiscard]] Status {
public:
    // What kind of failure an error is, for callers that answer a kind in words of their own or
    // act on it. Numbers are not stored anywhere; new kinds go at the end.
    enum class Kind {
        Other, // none of the below
        DiskFull, // a write found no room (the disk, the user's quota or the process's file size limit)
        NotFound, // what was asked for is not there: no such file, folder, backup or record
        Damaged, // it is there but cannot be read as what it should be: a damaged store, archive or text
        Refused, // the system or a service would not do it: no permission, a refused sign-in, a bound passed
        Unavailable, // what it needs cannot be reached now and a later try may work: the network, a busy store
        ReadOnly, // what it would write may only be read: a data file opened for reading only
        Replaced, // another program put another data file in place of the one written: the write was not made
        Displaced, // another program put a file that cannot be opened as data in place of the data file
    };

    Status() = default; // ok

    static Status ok() { return {}; }
    // A failure of each kind, with the message for the log.
    static Status diskFull(std::string message) { return Status(std::move(message), Kind::DiskFull); }
    static Status notFound(std::string message) { return Status(std::move(message), Kind::NotFound); }
    static Status damaged(std::string message) { return Status(std::move(message), Kind::Damaged); }
    static Status refused(std::string message) { return Status(std::move(message), Kind::Refused); }
    static Status unavailable(std::string message) { return Status(std::move(message), Kind::Unavailable); }
    static Status readOnly(std::string message) { return Status(std::move(message), Kind::ReadOnly); }
    static Status replaced(std::string message) { return Status(std::move(message), Kind::Replaced); }
    static Status displaced(std::string message) { return Status(std::move(message), Kind::Displaced); }
    static Status other(std::string message) { return Status(std::move(message), Kind::Other); }
    // A failure whose kind is worked out at run time (from a library's error code, say).
    static Status error(std::string message, Kind kind) { return Status(std::move(message), kind); }
    // "<what>: <the system's text for the error>", of the error's kind. For a failed system call,
    // with errno, or for a std::filesystem call's error code.
    static Status systemError(const std::string& what, int number);
    static Status systemError(const std::string& what, const std::error_code& code);
    // The kind of a failed system call's error number (errno).
    static Kind kindOfSystemError(int number);

    bool isOk() const { return !failed_; }
    explicit operator bool() const { return isOk(); }
    const std::string& message() const { return message_; }
    Kind kind() const { return kind_; }

    // The same failure, its message led by `prefix` (which says what the failure stopped); ok
    // stays ok. The kind is kept.
    Status withPrefix(std::string_view prefix) const;
    // The same failure, its message followed by `suffix` (what became of the work); ok stays ok.
    // The kind is kept.
    Status withSuffix(std::string_view suffix) const;
    // The same failure told in other words (a path taken out, say); ok stays ok. The kind is kept.
    Status withMessage(std::string message) const;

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
