#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Decimal.h"

// One line of a top-category list: a category and its total over a period.
struct TopReportRecord {
    std::string category_;
    base::Decimal value_;
    std::int64_t iconIdx_ = 0;
};
