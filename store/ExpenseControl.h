#pragma once

#include "store/TransactionControl.h"

// Data access for the "Expense" rows of the accounts, with the account's cached totalExpense; its
// operations and their rules are TransactionControl's. Made per use; holds nothing; any thread.
class ExpenseControl : public TransactionControl<TransactionSide::Expense> { };
