#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Archive.h"
#include "platform/base/Date.h"

#include "widget/AccountDetails.h"
#include "widget/DailyExpenseData.h"

// One account's day for the Today widget: the account and that day's incomes, then its
// expenses. Written by the app, read by the widget; both build it from this one definition, and
// both use its day helpers (the device's calendar and time zone). A plain value.
struct TodayExpenseData {
    AccountDetails ad_;
    std::vector<DailyExpenseData> dailyExpenseData_;

    void encode(base::ArchiveWriter& writer) const;
    static std::optional<TodayExpenseData> decode(const base::ArchiveReader& reader);

    // The date as "dd/MM/yyyy" in the device's time zone, with Western digits.
    static std::string getDateStringForDate(base::Date date);
    // The date plus whole days.
    static base::Date addDays(int days, base::Date date);

    bool operator==(const TodayExpenseData&) const = default;
};
