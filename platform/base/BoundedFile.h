#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace base {

// The one way the app and the widget read a file from the user's folders: what lies there may
// have been damaged, replaced by a pipe, a folder or a link to a device, or made huge by anyone
// who could write there, and must cost neither memory nor time beyond what the reader chose. A
// file is opened without blocking, checked to be a regular file on the opened descriptor (not on
// the path, which may change in between) and read only up to a size. Any thread.
//
//     auto file = BoundedFile::read(path, 64 * 1024);
//     if (file.outcome == BoundedFile::Outcome::Read)
//         parse(file.contents);
//
// scripts/check-file-readers keeps other ways of opening files out of the tree.
class BoundedFile {
public:
    enum class Outcome {
        Read, // the file was opened (and, from read(), `contents` holds all of it)
        Absent, // there is no file at the path (nor at the end of a link)
        NotRegular, // a folder, a pipe, a device or a socket; nothing was read
        TooLarge, // the file holds more than the bound; nothing of it was kept
        Unreadable, // there is something, but it could not be opened or read
    };

    // Whether a link at the path is followed. Refuse where a file read would be handed on
    // (copied, sent, archived): a link there could reach any file of the user's.
    enum class Links { Follow, Refuse };

    // Which file was opened: any change to it, or another file put in its place, gives another.
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };

    struct Result {
        Outcome outcome = Outcome::Unreadable;
        std::string contents; // empty unless Read
        Stamp stamp; // of the opened file; zero when nothing could be opened
    };

    // The whole file at `path` when it holds at most `maxBytes` bytes. A file that says it is
    // larger is refused before any of it is read, and one that grows while it is read is refused
    // at the first byte past the bound. Pipes, devices and folders are refused unread.
    static Result read(const std::filesystem::path& path, std::size_t maxBytes, Links links = Links::Follow);

    // The file at `path` opened for a reader that streams it (a copy), checked the same way.
    // Outcome Read gives an open descriptor, closed with the object; the reader bounds its reads.
    class Opened {
    public:
        Opened() = default;
        Opened(Opened&& other) noexcept;
        Opened& operator=(Opened&& other) noexcept;
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;
        ~Opened();

        Outcome outcome() const { return outcome_; }
        int descriptor() const { return fd_; } // -1 unless outcome() is Read
        const Stamp& stamp() const { return stamp_; }

    private:
        friend class BoundedFile;
        Outcome outcome_ = Outcome::Unreadable;
        int fd_ = -1;
        Stamp stamp_;
    };
    static Opened open(const std::filesystem::path& path, Links links = Links::Follow);

    // How the outcome reads in a log line: "is larger than 4096 bytes", "cannot be read" ...
    static std::string describe(Outcome outcome, std::size_t maxBytes);

    // For tests, which run as root where a mode of 000 stops no read: while set, an open of a
    // path for which `failure` answers an error number (EACCES, say) fails with that error, as if
    // the system had refused it; 0 opens as usual. Pass nothing to end it.
    using OpenFailure = std::function<int(const std::filesystem::path&)>;
    static void setOpenFailureForTesting(OpenFailure failure);
};

} // namespace base
