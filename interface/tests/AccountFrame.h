#pragma once

#include <memory>

#include "accounts/AmountFormatter.h"
#include "interface/AppFrame.h"
#include "store/AccountManager.h"

namespace interfacetest {

// The app frame a screen is handed in a test, settling nothing and opening nothing; the frames
// below say which default account and formatter the screen gets.
class QuietFrame : public AppFrame {
public:
    void processDefaultAccount() override { }
    void addTransaction() override { }
    void openExpense() override { }
    void openIncome() override { }
    void openHistorySearch() override { }
    void openReports() override { }
};

// `account` as the default account, with a formatter made from it on each call.
class AccountFrame : public QuietFrame {
public:
    std::shared_ptr<AccountRecord> account;

    std::shared_ptr<AccountRecord> defaultAccount() const override { return account; }
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override
    {
        return account ? AmountFormatter().getNumberFormatter(account) : nullptr;
    }
};

// The store's default account at each call, and no formatter.
class StoreDefaultFrame : public QuietFrame {
public:
    std::shared_ptr<AccountRecord> defaultAccount() const override { return AccountManager().getDefaultAccount(); }
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override { return nullptr; }
};

} // namespace interfacetest
