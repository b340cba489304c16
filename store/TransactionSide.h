#pragma once

// Which half of the bookkeeping a twin class serves: the "Income" or the "Expense" rows, their
// categories and their repeating templates.
enum class TransactionSide { Income, Expense };

// For the members of a class template over the side that only one side has:
// `void deleteExpense(...) const requires kIsExpense<Side>`.
template <TransactionSide Side> inline constexpr bool kIsExpense = Side == TransactionSide::Expense;
template <TransactionSide Side> inline constexpr bool kIsIncome = Side == TransactionSide::Income;
