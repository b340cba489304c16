#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"

// One entry of the dashboard's top-category and top-expense lists. Plain values.
struct HomeViewData {
    std::string categoryName_;
    base::Decimal amount_;
    std::int64_t icon_idx_ = 0;
    std::optional<base::Date> date_; // set for a single expense, nothing for a category total

    // Logs the four fields, one line each.
    void show() const;

    friend bool operator==(const HomeViewData&, const HomeViewData&) = default;
};
