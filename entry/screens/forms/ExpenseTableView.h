#pragma once

#include "entry/screens/forms/EntryTableView.h"

// The add screen that shows the expense form: told whether the amount is above zero.
class ExpenseTableViewDelegate : public virtual EntryTableViewDelegate { };

// The expense form of the add screen: expense categories, the last expense category, an
// expense record saved through IncomeExpDBInterface::saveExpense.
class ExpenseTableView : public EntryTableView {
public:
    ExpenseTableView()
        : EntryTableView(true)
    {
    }
    void setExpenseTableDelegate_(std::weak_ptr<ExpenseTableViewDelegate> delegate)
    {
        setDelegate(std::move(delegate));
    }
};
