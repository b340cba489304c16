#pragma once

#include <optional>

#include "platform/base/Archive.h"
#include "platform/base/Date.h"

// One reminder date of the newsletter offer and whether it was used up. Kept archived, in an
// array of three, in the standard defaults.
struct UsageDataShowRecord {
    base::Date shownDate_;
    bool isShow_ = false;

    void encode(base::ArchiveWriter& writer) const;
    static std::optional<UsageDataShowRecord> decode(const base::ArchiveReader& reader);
};
