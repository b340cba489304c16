#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "accounts/AmountFormatter.h"
#include "history/tests/HistoryTestSupport.h"
#include "interface/AppFrame.h"
#include "interface/tests/PumpUntil.h"
#include "platform/host/Driver.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"

namespace reporttest {

using namespace historytest;

// The app frame a report is handed: one account as the default.
class FakeFrame : public AppFrame {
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

// A store with the "Cash" account (US dollars) as the frame's default account, and helpers for
// category rows. Now is Thursday 15 January 2026 12:00 UTC.
class ReportTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        frame = std::make_shared<FakeFrame>();
        frame->account = account;
    }

    void expenseCategory(const std::string& name, std::int64_t iconIdx = 0)
    {
        auto row = ExpenseCategoryControl().addExpenseCategoryWithName(name, "0", "0", name + "-uuid", context);
        row->setValue("iconIdx", iconIdx);
        ASSERT_TRUE(context->save().isOk());
    }

    void incomeCategory(const std::string& name)
    {
        IncomeCategoryControl().addIncomeCategoryWithName(name, "0", "0", name + "-uuid", context);
        ASSERT_TRUE(context->save().isOk());
    }

    std::shared_ptr<FakeFrame> frame;
};

using interfacetest::pumpUntil;

} // namespace reporttest
