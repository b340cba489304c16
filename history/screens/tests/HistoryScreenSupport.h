#pragma once

#include <memory>

#include "accounts/AmountFormatter.h"
#include "history/tests/HistoryTestSupport.h"
#include "interface/AppFrame.h"
#include "interface/tests/PumpUntil.h"
#include "platform/host/Driver.h"

namespace historyscreentest {

// The app frame a screen is handed: one account as the default, nothing else.
class FakeFrame : public AppFrame {
public:
    std::shared_ptr<AccountRecord> account;
    int addRequests = 0;

    std::shared_ptr<AccountRecord> defaultAccount() const override { return account; }
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override
    {
        return account ? AmountFormatter().getNumberFormatter(account) : nullptr;
    }
    void processDefaultAccount() override { }
    void addTransaction() override { ++addRequests; }
    void openExpense() override { }
    void openIncome() override { }
    void openHistorySearch() override { }
    void openReports() override { }
};

using interfacetest::pumpUntil;

} // namespace historyscreentest
