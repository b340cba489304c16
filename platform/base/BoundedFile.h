#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace base {

// Reads a whole file that is only taken up to a size: what a program reads from the user's
// folders may have been damaged or made huge by anyone who could write there, and must cost
// neither memory nor time beyond what the reader chose. Any thread.
//
//     auto file = BoundedFile::read(path, 64 * 1024);
//     if (file.outcome == BoundedFile::Outcome::Read)
//         parse(file.contents);
class BoundedFile {
public:
    enum class Outcome {
        Read, // `contents` holds the whole file
        Absent, // there is no file at the path
        TooLarge, // the file holds more than the bound; nothing of it was kept
        Unreadable, // not a regular file, or reading failed
    };

    struct Result {
        Outcome outcome = Outcome::Unreadable;
        std::string contents; // empty unless Read
    };

    // The whole file at `path` when it holds at most `maxBytes` bytes. A file that says it is
    // larger is refused before any of it is read, and one that grows while it is read is refused
    // at the first byte past the bound. Pipes, devices and folders are refused unread.
    static Result read(const std::filesystem::path& path, std::size_t maxBytes);

    // How the outcome reads in a log line: "is larger than 4096 bytes", "cannot be read" ...
    static std::string describe(Outcome outcome, std::size_t maxBytes);
};

} // namespace base
