#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/base/NumberFormatter.h"

#include "entry/screens/forms/ExpenseTableView.h"
#include "entry/screens/forms/IncomeTableView.h"
#include "store/PurseAppModel.h"

class AppFrame;

// The pair of forms the add screen and the add popup show: the expense form and the income form,
// exactly one of them visible, with what the two share: the spending type ("Expense" or "Income"),
// the account a save goes into and that account's number formatter. Its owner adds the forms to
// its view, places them and wires their delegates. Main thread.
class IncomeExpenseForms {
public:
    IncomeExpenseForms();

    const std::shared_ptr<ExpenseTableView>& expense() const { return expense_; }
    const std::shared_ptr<IncomeTableView>& income() const { return income_; }
    // Both forms, the expense form first.
    std::array<EntryTableView*, 2> both() const { return { expense_.get(), income_.get() }; }

    const std::string& spendingType() const { return spendingType_; }
    bool isExpense() const { return spendingType_ == "Expense"; }
    // The form of the spending type.
    EntryTableView& visibleForm() const;
    const std::shared_ptr<AccountRecord>& selectedAccount() const { return selectedAccount_; }

    // The frame's amount formatter and default account (kept as they are without a frame) and the
    // last used spending type; the forms get the formatter.
    void setDefaultValues(const std::shared_ptr<AppFrame>& root);
    // "Expense" is the expense type, anything else the income type. Does not change what shows.
    void setSpendingType(const std::string& spendingType);
    // Builds both forms (EntryTableView::setup) with the form of the spending type shown: only
    // that one makes its rows now, the other as it first shows.
    void setup(const std::shared_ptr<AppFrame>& root);
    // Shows the form of the spending type, with its rows, and hides the other.
    void showForm();
    // Makes `account` the one saved into and gives both forms its formatter; an empty account
    // changes nothing.
    void selectAccount(const std::shared_ptr<AccountRecord>& account);

private:
    std::shared_ptr<ExpenseTableView> expense_;
    std::shared_ptr<IncomeTableView> income_;
    std::string spendingType_ = "Expense";
    std::shared_ptr<AccountRecord> selectedAccount_;
    std::shared_ptr<base::NumberFormatter> numFormatter_;
};
