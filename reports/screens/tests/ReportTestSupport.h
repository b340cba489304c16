#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/host/Driver.h"

#include "history/tests/HistoryTestSupport.h"
#include "interface/tests/AccountFrame.h"
#include "interface/tests/PumpUntil.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"

namespace reporttest {

using namespace historytest;

// The app frame a report is handed: one account as the default.
using FakeFrame = interfacetest::AccountFrame;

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
        // A refused insert answers nothing; the save says why.
        ASSERT_TRUE(row) << "the category " << name << " was not added: " << context->save().message();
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
