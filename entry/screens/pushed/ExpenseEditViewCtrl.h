#pragma once

#include "entry/screens/pushed/PushedTransactionViewCtrl.h"

// Nothing in the app opens this screen; it is built and tested for a host that wants it.
// The older full-screen editor of a stored expense, whose rows push their own picker screens;
// "Back" writes the changes in one save, Delete asks and removes the row. Main thread; made with
// std::make_shared and the row, given the root controller, then shown inside a navigation
// controller.
class ExpenseEditViewCtrl : public PushedTransactionViewCtrl {
public:
    explicit ExpenseEditViewCtrl(std::shared_ptr<Expense> row)
        : PushedTransactionViewCtrl(true, std::move(row))
    {
    }
};
