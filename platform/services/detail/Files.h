#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Status.h"

namespace services::detail {

// Writes `contents` to `path` whole: into a new temporary file beside it (created with `mode`,
// so a secret is never readable by others, not even for a moment), flushed, then renamed over
// `path`. On failure the temporary is removed, `path` is left as it was and the status says why.
[[nodiscard]] base::Status writeFileAtomically(
    const std::filesystem::path& path, std::string_view contents, unsigned mode = 0644);

// The whole content of `path`, or std::nullopt when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// Makes the next writeFileAtomically() calls fail at the rename, as a full disk or a pulled
// drive would. Tests only.
void setRenameFailsForTesting(bool fails);

// A fresh random identifier in the usual 8-4-4-4-12 lower-case form.
std::string makeUuid();

} // namespace services::detail
