#pragma once

#include <optional>
#include <string>

#include "platform/base/Archive.h"
#include "platform/base/Date.h"

// One transaction of a day as the Today widget shows it. Written by the app, read by the widget;
// both build it from this one definition. A plain value.
struct DailyExpenseData {
    std::string category_; // the category's name
    std::string amount_; // the formatted amount
    base::Date date_;
    bool isExpense_ = false;

    void encode(base::ArchiveWriter& writer) const;
    static std::optional<DailyExpenseData> decode(const base::ArchiveReader& reader);

    bool operator==(const DailyExpenseData&) const = default;
};
