#pragma once

// The app frame as a benchmarked screen sees it: `account` as the default account, and the
// actions doing nothing. A benchmark's own frame says which formatter the screen gets.

#include <memory>

#include "interface/AppFrame.h"

namespace bench {

class Frame : public AppFrame {
public:
    std::shared_ptr<AccountRecord> defaultAccount() const override { return account; }
    void processDefaultAccount() override { }
    void addTransaction() override { }
    void openExpense() override { }
    void openIncome() override { }
    void openHistorySearch() override { }
    void openReports() override { }

    std::shared_ptr<AccountRecord> account;
};

} // namespace bench
