#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/SetAside.h"
#include "platform/base/Status.h"

namespace services::detail {

// What readFile() does with a file that is there but refused. A service that writes the file
// anew after such a read asks for SetAside: the refused file is renamed to
// "<name>.corrupt-<yyyyMMdd-HHmmss>" first, so that the new one never replaces it unseen.
enum class Refused { Keep, SetAside };

// The whole content of `path`, or std::nullopt when it is absent, cannot be read or holds more
// than `maxBytes` bytes (base::BoundedFile). A file that is there but refused is logged by name.
// What writeFile() asked for and the disk does not hold yet is answered first.
std::optional<std::string> readFile(
    const std::filesystem::path& path, std::size_t maxBytes, Refused refused = Refused::Keep);

// Writes `contents` whole to `path` on the writer's thread (base::QueuedFiles), so that the main
// thread never waits for the disk: readFile() answers it at once. Called on the main thread it
// returns at once, ok, and a write that fails later is logged and posted for the app to tell;
// called on any other thread it waits for the write and answers its outcome.
[[nodiscard]] base::Status writeFile(const std::filesystem::path& path, std::string contents);

// Sets the file at `path` aside as damaged ("<name>.corrupt-<yyyyMMdd-HHmmss>", base::SetAside),
// so that a new one never replaces it unseen, and logs `problem` with where it went and which
// older ones went. Where it went, or nothing (logged too) when it could not be moved.
std::optional<base::SetAside::Moved> setAside(const std::filesystem::path& path, const std::string& problem);

// Bounds of the files the services read: one-word answers ("granted"), small JSON records (a
// sign-in), the pending notifications (a handful of reminders and alarms; at about 200 bytes
// each the bound holds thousands, and its JSON tree stays within a few tens of megabytes), and
// larger lists (IcsEventStore keeps bounds of its own for the calendar).
inline constexpr std::size_t kMaxAnswerFile = 4 * 1024;
inline constexpr std::size_t kMaxRecordFile = 64 * 1024;
inline constexpr std::size_t kMaxNotificationsFile = 1024 * 1024;
inline constexpr std::size_t kMaxListFile = 16 * 1024 * 1024;

// A fresh random identifier (base::UUID) in the lower-case 8-4-4-4-12 form the services write.
std::string makeUuid();

} // namespace services::detail
