#pragma once

// Told by the add-transaction screen after it has saved a transaction. The root controller
// adopts it: it runs the recurring pass for the default account and tells the screens.
class IncomeExpenseViewCtrlDelegate {
public:
    virtual ~IncomeExpenseViewCtrlDelegate() = default;
    virtual void didCompleteIncomeExpense() { }
};
