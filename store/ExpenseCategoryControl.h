#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/CategoryControl.h"
#include "store/PurseAppModel.h"

// Data access for the "ExpenseCategory" rows; the operations both category tables have, and their
// rules, are CategoryControl's. Made per use; holds nothing; any thread.
class ExpenseCategoryControl : public CategoryControl<TransactionSide::Expense> {
public:
    // The distinct category names of the account's expenses dated before now.
    std::vector<std::string> getDistinctExpenseCategoryFromAccount(const std::shared_ptr<AccountRecord>& account) const;
};
