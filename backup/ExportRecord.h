#pragma once

#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"

// One exported transaction. Plain values.
struct ExportRecord {
    std::string accountName_;
    base::Date date_;
    std::string category_;
    base::Decimal amount_;
    std::string comments_;
    std::string transactionType_; // "income" or "expense"
};
