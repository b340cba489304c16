#pragma once

#include <optional>

#include "platform/base/Archive.h"
#include "platform/base/Date.h"

// One date of the share prompt's schedule and whether it was used. Kept archived, in an array of
// three, in the standard defaults.
struct FacebookReminderRecord {
    base::Date fireDate_;
    bool isFired_ = false;

    void encode(base::ArchiveWriter& writer) const;
    static std::optional<FacebookReminderRecord> decode(const base::ArchiveReader& reader);
};
