#pragma once

#include <string>

// Told which transactions the type chooser chose: "All", "Income" or "Expense".
class SelectTransactionViewDelegate {
public:
    virtual ~SelectTransactionViewDelegate() = default;
    virtual void didSelectTransaction(const std::string& transactionType) = 0;
};
