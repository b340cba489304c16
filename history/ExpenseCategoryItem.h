#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Decimal.h"

// The running total of one expense category while the dashboard's ranking is built.
struct ExpenseCategoryItem {
    std::string categoryName_;
    base::Decimal amount_;
    std::optional<std::int64_t> icon_idx_; // nothing when no category row has the name

    // Logs "Category Name …", "Amount …" and "Icon Index …".
    void show() const;
};
