#pragma once

#include <string>

// Told the choice of the pushed transaction-type list when it closes: "All", "Income" or "Expense".
class ExportTransTypeViewDelegate {
public:
    virtual ~ExportTransTypeViewDelegate() = default;
    virtual void selectedTransactionType(const std::string& transactionType) = 0;
};
