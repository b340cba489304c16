#pragma once

#include "store/CategoryControl.h"

// Data access for the "IncomeCategory" rows; their operations and rules are CategoryControl's.
// Made per use; holds nothing; any thread.
class IncomeCategoryControl : public CategoryControl<TransactionSide::Income> { };
