#pragma once

#include "entry/screens/forms/EditTransactionTableView.h"

// The editor showing the expense form: told of changes and of the Delete row.
class EditExpenseTableViewDelegate : public virtual EditTableViewDelegate { };

// The edit form of a stored expense.
class EditExpenseTableView : public EditTransactionTableView {
public:
    EditExpenseTableView()
        : EditTransactionTableView(true)
    {
    }
    void setup(const std::shared_ptr<AppFrame>& rootViewCtrl, const std::shared_ptr<Expense>& expense)
    {
        EditTransactionTableView::setup(rootViewCtrl, expense);
    }
    void setDelegate_(std::weak_ptr<EditExpenseTableViewDelegate> delegate) { setEditDelegate(std::move(delegate)); }
};
