#pragma once

// IncomeData is declared with its twin.
#include "store/ExpenseData.h"
