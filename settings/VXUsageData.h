#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/Archive.h"
#include "platform/base/Date.h"

// The newsletter offer's usage window: when it started, when it ends (seven days later) and how
// many launches checked it so far. Kept archived in the standard defaults.
struct VXUsageData {
    base::Date startDate_;
    base::Date endDate_;
    std::int64_t usage_count_ = 0;

    void encode(base::ArchiveWriter& writer) const;
    static std::optional<VXUsageData> decode(const base::ArchiveReader& reader);
};
