#pragma once

#include <optional>
#include <string_view>

#include "platform/base/Decimal.h"

namespace data::detail {

// Orders two decimal texts by value (-1, 0, 1). Texts that are not decimals sort before all
// decimals, among themselves by bytes.
int compareDecimalText(std::string_view a, std::string_view b);

// The exact sum of decimal texts. Sums in a 128-bit integer at a common scale while it fits
// and falls back to base::Decimal arithmetic otherwise, so a long column adds up quickly.
class DecimalSum {
public:
    // false when `text` is not a decimal; the sum is then unusable.
    bool add(std::string_view text);
    // Requires: every add() succeeded.
    base::Decimal result() const;

private:
    bool addSlow(std::string_view text);

    __int128 mantissa_ = 0;
    int scale_ = 0; // digits after the point
    bool slow_ = false;
    base::Decimal slowSum_;
};

} // namespace data::detail
