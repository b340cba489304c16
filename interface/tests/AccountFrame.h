#pragma once

#include <memory>

#include "accounts/AmountFormatter.h"
#include "interface/AppFrame.h"

namespace interfacetest {

// The app frame a screen is handed in a test: `account` as the default account, with a formatter
// made from it on each call; it settles nothing and opens nothing.
class AccountFrame : public AppFrame {
public:
    std::shared_ptr<AccountRecord> account;

    std::shared_ptr<AccountRecord> defaultAccount() const override { return account; }
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override
    {
        return account ? AmountFormatter().getNumberFormatter(account) : nullptr;
    }
    void processDefaultAccount() override { }
    void addTransaction() override { }
    void openExpense() override { }
    void openIncome() override { }
    void openHistorySearch() override { }
    void openReports() override { }
};

} // namespace interfacetest
