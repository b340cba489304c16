#pragma once

#include "entry/screens/forms/EditTransactionTableView.h"

// The editor showing the income form: told of changes and of the Delete row.
class EditIncomeTableViewDelegate : public virtual EditTableViewDelegate { };

// The edit form of a stored income.
class EditIncomeTableView : public EditTransactionTableView {
public:
    EditIncomeTableView()
        : EditTransactionTableView(false)
    {
    }
    void setup(const std::shared_ptr<AppFrame>& rootViewCtrl, const std::shared_ptr<Income>& income)
    {
        EditTransactionTableView::setup(rootViewCtrl, income);
    }
    void setDelegate_(std::weak_ptr<EditIncomeTableViewDelegate> delegate) { setEditDelegate(std::move(delegate)); }
};
