#pragma once

#include "recurring/RecurringControl.h"

// Books the "Expense" templates' occurrences as Expense rows and deletes generated rows again;
// its operations and their rules are RecurringControl's. Made per use; holds nothing; any thread.
class RecurringExpenseControl : public RecurringControl<TransactionSide::Expense> { };
