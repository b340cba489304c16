#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/ui/Color.h"

// What the category report shows for one period: the categories drawn as slices (largest first)
// and the remaining ones listed under "Others". Positions correspond across the arrays of a
// group. Shares are fractions of the period's total (for drawing only); amounts stay decimal
// until the legend formats them. A plain value.
struct PieChartData {
    std::vector<std::string> category_;
    std::vector<std::int64_t> icon_idx_;
    std::vector<double> values_; // each slice's share of the total, 0 to 1
    std::vector<base::Decimal> realValues_; // each slice's amount
    std::vector<ui::Color> colors_; // left empty by the builder

    std::vector<std::string> otherCategory_;
    std::vector<std::int64_t> other_icon_idx_;
    std::vector<double> otherValues_; // for every other category the same: 1 - the slices' share
    std::vector<base::Decimal> otherRealValues_;
    std::vector<ui::Color> otherColors_; // left empty by the builder

    bool isEmpty() const { return values_.empty(); }
    // The share the "Others" group takes of the total: 0 when there is none.
    double othersShare() const { return otherValues_.empty() ? 0 : otherValues_.front(); }
};
