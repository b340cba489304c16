#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "accounts/AmountFormatter.h"
#include "history/tests/HistoryTestSupport.h"
#include "interface/AppFrame.h"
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

// Pumps the run loop until `done` holds (work on the background queue lands on the main queue),
// for at most ten seconds of real time. False when it never held.
inline bool pumpUntil(host::Driver& driver, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        driver.pumpUntilIdle();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace historyscreentest
