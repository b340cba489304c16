#pragma once

#include <optional>
#include <string>

#include "platform/base/Archive.h"
#include "platform/base/Date.h"

// The dashboard's remembered period of one account: a date inside it and its kind (0 day,
// 1 month, 2 year). Keyed-archivable; plain values.
struct DashboardAccountDate {
    base::Date date_;
    std::string accountID_;
    int filterType_ = 1;

    void encode(base::ArchiveWriter& writer) const;
    static std::optional<DashboardAccountDate> decode(const base::ArchiveReader& reader);
};
