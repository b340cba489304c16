#pragma once

#include "entry/screens/forms/EntryTableView.h"

// The add screen that shows the income form: told whether the amount is above zero.
class IncomeTableViewDelegate : public virtual EntryTableViewDelegate { };

// The income form of the add screen: income categories, the last income category, an income
// record saved through IncomeExpDBInterface::saveIncome.
class IncomeTableView : public EntryTableView {
public:
    IncomeTableView()
        : EntryTableView(false)
    {
    }
    void setIncomeTableDelegate_(std::weak_ptr<IncomeTableViewDelegate> delegate) { setDelegate(std::move(delegate)); }
};
