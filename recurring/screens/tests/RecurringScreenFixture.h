#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Predicate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include "accounts/AccountReordering.h"
#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"
#include "interface/tests/ScreenTestFixture.h"
#include "recurring/RecurringTransactionsControl.h"
#include "recurring/screens/RecurringTransListViewCtrl.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/tests/RepeatTypeText.h"
#include "store/tests/StoreTestSupport.h"

namespace recurringscreenstest {

// A store with the default account "Home" (USD) on 20 January 2026 at 09:00, the frame, and the
// Recurring Transactions menu on a navigation controller in the key window of the driver's device.
class RecurringScreenTest : public interfacetest::ScreenTest {
protected:
    explicit RecurringScreenTest(const char* device = "iPhone 6")
        : ScreenTest(device)
    {
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        DeviceInfo::resetForTesting();
        AppCentral::instance().reset();
        AppCentral::instance().setAppScreenWidth(static_cast<float>(ui::Screen::main().bounds().size.width));
        ASSERT_NO_FATAL_FAILURE(makeHome(storetest::at(2026, 1, 20, 9)));
        ASSERT_TRUE(AccountReordering().setAccountOrderForAllAccounts().isOk());
        settleFrame();
    }

    // A repeating template booked as the app books it: its creator books the start, the account's
    // pass books ahead to the end of the financial year.
    std::shared_ptr<RecurringTransactions> makeBooked(const std::shared_ptr<AccountRecord>& account, const char* type,
        const char* category, const char* amount, const char* recurringType, base::Date start,
        const char* notification = "None", std::optional<base::Date> endDate = std::nullopt)
    {
        auto recurring = RecurringTransactionsControl().addNewRecurringTransWithTransType(type, storetest::dec(amount),
            category, start, storetest::repeatType(recurringType), endDate, notification, "Monthly bill", false, start,
            account);
        EXPECT_TRUE(recurring);
        if (std::string(type) == "Income")
            EXPECT_TRUE(IncomeControl().addNewIncomeWithAmount(
                storetest::dec(amount), category, start, "None", "Monthly bill", "1", "1", recurring, account));
        else
            EXPECT_TRUE(ExpenseControl().addNewExpenseWithAmount(
                storetest::dec(amount), category, start, "None", "Monthly bill", "1", "1", recurring, account));
        EXPECT_TRUE(context->save().isOk());
        EXPECT_EQ(RecurringTransactionsControl().updateRecurringTransForAccount(account), RecurringPassResult::Done);
        return recurring;
    }

    // Moves the clock as time passes in the app, which brings the cached totals to the new day.
    void moveClockTo(base::Date date)
    {
        base::Clock::set(date);
        (void)AccountManager().getAccountList();
    }

    // The Expense rows `predicate` picks, oldest first, each as `show` writes it, joined by
    // `separator`.
    std::string describeExpenses(const data::Predicate& predicate,
        const std::function<std::string(const data::Object&)>& show, const std::string& separator)
    {
        data::FetchRequest request { "Expense" };
        request.setPredicate(predicate);
        request.setSortDescriptors({ { "date", true } });
        base::Status error;
        std::string out;
        for (const auto& row : context->executeFetchEx(request, error))
            out += (out.empty() ? "" : separator) + show(*row);
        return out;
    }

    void showMenu()
    {
        menu = std::make_shared<RecurringTransListViewCtrl>();
        menu->setRootViewCtrl_(frame);
        nav = std::make_shared<ui::NavigationController>();
        nav->setViewControllers({ menu }, false);
        show(nav);
    }

    void tap(std::string_view label)
    {
        auto status = driver.tap(label);
        ASSERT_TRUE(status.isOk()) << status.message();
    }

    void tapId(std::string_view identifier)
    {
        auto status = driver.tapId(identifier);
        ASSERT_TRUE(status.isOk()) << status.message();
    }

    void TearDown() override
    {
        if (window)
            window->setHidden(true);
        ScreenTest::TearDown();
    }

    std::shared_ptr<RecurringTransListViewCtrl> menu;
    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace recurringscreenstest
