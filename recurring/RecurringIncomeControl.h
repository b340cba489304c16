#pragma once

#include "recurring/RecurringControl.h"

// Books the "Income" templates' occurrences as Income rows and deletes generated rows again;
// its operations and their rules are RecurringControl's. Made per use; holds nothing; any thread.
class RecurringIncomeControl : public RecurringControl<TransactionSide::Income> { };
