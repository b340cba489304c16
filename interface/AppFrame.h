#pragma once

#include <memory>

#include "platform/base/NumberFormatter.h"

#include "store/PurseAppModel.h"

// What a screen may ask of the app frame that made it: the default account and the currency
// formatter of that account, settling the default account again after the screen moved its flag,
// opening the add screen, and the targets of the quick actions. The shell's root controller is the one implementation;
// it hands itself to every screen it makes, so no screen includes the shell. Main thread.
class AppFrame {
public:
    virtual ~AppFrame() = default;

    // The account new transactions go to; empty before the first settling.
    virtual std::shared_ptr<AccountRecord> defaultAccount() const = 0;
    // The default account's currency formatter; empty before the first settling.
    virtual std::shared_ptr<base::NumberFormatter> amountFormatter() const = 0;
    // Settles the default account again (after a screen changed which account is flagged).
    virtual void processDefaultAccount() = 0;
    // Opens the add screen as the Add tab does.
    virtual void addTransaction() = 0;

    // The quick actions: the add screen on the expense or the income form, History's search, Reports.
    virtual void openExpense() = 0;
    virtual void openIncome() = 0;
    virtual void openHistorySearch() = 0;
    // Ctrl+F: History's list (back at its top screen) with the keys in its search field.
    virtual void searchHistory() { openHistorySearch(); }
    virtual void openReports() = 0;
};
