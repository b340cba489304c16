#pragma once

#include <cstddef>
#include <optional>

#include "platform/data/Context.h"
#include "platform/data/Object.h"

namespace backup::detail {

// The texts of a backup as the live store keeps them. A backup is a file from outside: its names
// and notes may hold bytes that are not UTF-8, NUL and other control characters. Each text is
// made valid (base::validText; a note keeps its tabs and line breaks, a name or a key does not)
// and, when replacement characters made it longer than kMaxTextSize, cut to that bound at a
// character boundary, before anything compares it or merges it. Threads: any; a row under its
// context's lock.

// Repairs the text attributes of one row of a backup in place (the backup's context is never
// saved). Returns how many of them changed.
std::size_t repairTexts(data::Object& row);

// The rows of `entity` read as values, with every text made valid; nothing when all of them were
// already. `changed` is increased by the number of texts that changed.
std::optional<data::ValueRows> repairedTexts(
    const data::Entity& entity, const data::ValueRows& rows, std::size_t& changed);

} // namespace backup::detail
