#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace services::detail {

// The whole content of `path`, or std::nullopt when it is absent, cannot be read or holds more
// than `maxBytes` bytes (base::BoundedFile). A file that is there but refused is logged by name.
std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes);

// Bounds of the files the services read: one-word answers ("granted"), small JSON records (a
// sign-in), and lists that grow with the user's data (pending notifications, the calendar).
inline constexpr std::size_t kMaxAnswerFile = 4 * 1024;
inline constexpr std::size_t kMaxRecordFile = 64 * 1024;
inline constexpr std::size_t kMaxListFile = 16 * 1024 * 1024;

// A fresh random identifier (base::UUID) in the lower-case 8-4-4-4-12 form the services write.
std::string makeUuid();

} // namespace services::detail
