#pragma once

#include "store/TransactionControl.h"

// Data access for the "Income" rows of the accounts, with the account's cached totalIncome; its
// operations and their rules are TransactionControl's. Made per use; holds nothing; any thread.
class IncomeControl : public TransactionControl<TransactionSide::Income> { };
