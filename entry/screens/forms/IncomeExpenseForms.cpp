#include "entry/screens/forms/IncomeExpenseForms.h"

#include "platform/ui/TableView.h"

#include "accounts/AmountFormatter.h"
#include "entry/screens/forms/EntryFormRows.h"
#include "interface/AppFrame.h"
#include "interface/AppSettingManager.h"

IncomeExpenseForms::IncomeExpenseForms()
    : expense_(std::make_shared<ExpenseTableView>())
    , income_(std::make_shared<IncomeTableView>())
{
}

EntryTableView& IncomeExpenseForms::visibleForm() const
{
    if (isExpense())
        return *expense_;
    return *income_;
}

void IncomeExpenseForms::setDefaultValues(const std::shared_ptr<AppFrame>& root)
{
    if (root) {
        numFormatter_ = root->amountFormatter();
        selectedAccount_ = root->defaultAccount();
    }
    setSpendingType(AppSettingManager::lastUsedSpendingType());
    for (auto* form : both())
        form->setNumFormatter_(numFormatter_);
}

void IncomeExpenseForms::setSpendingType(const std::string& spendingType)
{
    spendingType_ = spendingType == "Expense" ? "Expense" : "Income";
}

void IncomeExpenseForms::setup(const std::shared_ptr<AppFrame>& root)
{
    showForm();
    for (auto* form : both())
        form->setup(root);
}

void IncomeExpenseForms::showForm()
{
    expense_->setHidden(!isExpense());
    income_->setHidden(isExpense());
    visibleForm().showRows();
}

void IncomeExpenseForms::selectAccount(const std::shared_ptr<AccountRecord>& account)
{
    if (!account)
        return;
    selectedAccount_ = account;
    numFormatter_ = AmountFormatter().getNumberFormatter(account, RielSymbol::Sign);
    for (auto* form : both()) {
        form->setNumFormatter_(numFormatter_);
        form->tableView_()->reloadData();
    }
}
