#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace services::detail {

// The whole content of `path`, or std::nullopt when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// A fresh random identifier (base::UUID) in the lower-case 8-4-4-4-12 form the services write.
std::string makeUuid();

} // namespace services::detail
