#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"

namespace base {

// Moves a file that cannot be used out of the way, so that nothing written in its place replaces
// it unseen, and keeps the files so moved from piling up. The one rule for every file the program
// sets aside (damaged settings, a calendar past its bounds, a store log that is not the store's):
//
// - the file goes to "<file><kind><yyyyMMdd-HHmmss>" beside it (UTC, from base::Clock), with
//   "-2", "-3" ... appended when that name is taken: the number after the highest taken in that
//   second, so that the numbers tell the order. A name is taken by anything there, a dangling
//   link included, and is never replaced: the rename itself refuses to.
// - Then, of the files set aside before from the same file under the same kind, only the newest
//   stay: with the one just moved, at most kKeptFiles of them and kKeptBytes together. The one
//   just moved always stays, whatever its size. Newest goes by the time in the name, then by the
//   number after it. Only regular files named exactly so are removed; links, folders and other
//   names are left alone. Each removal is logged, and the caller hears of them to tell the user.
//
//     base::Status error;
//     auto moved = base::SetAside::move(file, base::SetAside::kDamaged, error);
//     if (!moved) { /* error.message() says why; the file is where it was */ }
//
// Any thread.
class SetAside {
public:
    // The kinds the program uses: a file that could not be read, and a log that is not its
    // store's.
    static constexpr std::string_view kDamaged = ".corrupt-";
    static constexpr std::string_view kNotOurs = ".set-aside-";

    static constexpr std::size_t kKeptFiles = 3;
    static constexpr std::uintmax_t kKeptBytes = 64ull * 1024 * 1024;

    struct Moved {
        std::filesystem::path file; // where the file is now
        std::vector<std::filesystem::path> removed; // older ones of its kind that went, newest first
    };

    // Sets `file` aside under `kind` (a text such as kDamaged that starts the time stamp). On
    // failure answers nothing, the file stays where it was and `error` says why (an older file
    // that cannot be removed is only logged). Requires: `kind` is not empty.
    [[nodiscard]] static std::optional<Moved> move(
        const std::filesystem::path& file, std::string_view kind, Status& error);

    // Test seam: when set, called before a file is moved with where it would go; an error makes
    // move() fail there as a rename that failed would. Pass an empty function to remove it.
    using BeforeMove = std::function<Status(const std::filesystem::path& file, const std::filesystem::path& aside)>;
    static void setBeforeMoveForTesting(BeforeMove hook);

    // Words for a message that tells of a file set aside: " Older ones of its kind were removed
    // to keep the space they take bounded: a, b." (file names), or "" when none went.
    static std::string removedNote(const Moved& moved);
};

} // namespace base
