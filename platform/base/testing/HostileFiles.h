#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>

namespace base::testing {

// What a damaged or tampered user folder may hold where a program expects one of its files.
enum class HostileKind { Folder, Pipe, LinkToDevZero, DanglingLink, TooLarge, Unreadable };

struct HostileCase {
    HostileKind kind;
    const char* name;
};

inline constexpr HostileCase kHostileCases[] = {
    { HostileKind::Folder, "a folder" },
    { HostileKind::Pipe, "a pipe" },
    { HostileKind::LinkToDevZero, "a link to /dev/zero" },
    { HostileKind::DanglingLink, "a dangling link" },
    { HostileKind::TooLarge, "a file past its bound" },
    { HostileKind::Unreadable, "a file the user may not read" },
};

// Puts one case at `path` and tells afterwards whether it was left alone. A folder holds a file
// of its own; a too large file holds `contents` (valid content past the reader's bound, which a
// reader without a bound would take in whole); an unreadable one holds `contents` too, and while
// this object lives every open of it through base::BoundedFile fails with EACCES, as a mode of
// 000 makes it fail for any user but root, whom the tests run as.
class HostileFile {
public:
    HostileFile(std::filesystem::path path, HostileKind kind, std::string contents = {});
    ~HostileFile();
    HostileFile(const HostileFile&) = delete;
    HostileFile& operator=(const HostileFile&) = delete;

    // "" when what was put at the path is there as it was, at the path or set aside beside it
    // ("<name>.corrupt-..."), and nothing was written through a link; otherwise what became of it.
    std::string whatBecameOfIt() const;
    // The same for a file the reader owns and removes or replaces by design, such as the store's
    // marker of a clean close: only a link written through, or a folder with a file in it gone,
    // counts.
    std::string whatBecameOfItUnlessReplaced() const;

private:
    std::string check(bool mayBeReplaced) const;

    const std::filesystem::path path_;
    const HostileKind kind_;
    const std::string contents_;
    // An unreadable file is held open (O_PATH) while the object lives: a file system hands a freed
    // inode to the next file made, and the refusal, which knows the file by its inode, would then
    // refuse that file too (a settings file written after the store replaced this one, say).
    int held_ = -1;
};

// Watches code that meets hostile files in the user's folders. When a thread of the program
// waits in the open of a pipe (the kernel's "wait_for_partner"), it opens every pipe under
// `folder`, which lets that open return, and remembers that it had to; when the program's memory
// grows past `maxGrowth` bytes it ends the program with a message naming `what` (the growth would
// otherwise end only when the system kills it).
class StartWatch {
public:
    StartWatch(std::string what, std::filesystem::path folder, std::size_t maxGrowth);
    ~StartWatch();
    StartWatch(const StartWatch&) = delete;
    StartWatch& operator=(const StartWatch&) = delete;

    // Stops watching; true when a pipe had to be opened to let the watched code go on.
    bool stop();
    std::size_t largestGrowth() const { return largestGrowth_; }

    // The program's resident memory now, in bytes.
    static std::size_t residentBytes();

private:
    void watch();

    const std::string what_;
    const std::filesystem::path folder_;
    const std::size_t maxGrowth_;
    const std::size_t baseline_;
    std::atomic<bool> stopping_ { false };
    std::atomic<bool> unblocked_ { false };
    std::atomic<std::size_t> largestGrowth_ { 0 };
    std::thread thread_;
};

} // namespace base::testing
