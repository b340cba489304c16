#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "accounts/AccountReordering.h"
#include "accounts/AmountFormatter.h"
#include "interface/AppCentral.h"
#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/DeviceInfo.h"
#include "platform/base/Clock.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Predicate.h"
#include "platform/host/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "recurring/RecurringTransactionsControl.h"
#include "recurring/screens/RecurringTransListViewCtrl.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/tests/StoreTestSupport.h"

namespace recurringscreenstest {

// The app frame as the recurring screens see it: the default account and its formatter.
class TestFrame : public AppFrame {
public:
    std::shared_ptr<AccountRecord> defaultAccount() const override { return default_; }
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override { return formatter_; }
    void processDefaultAccount() override
    {
        default_ = AccountManager().getDefaultAccount();
        formatter_ = default_ ? AmountFormatter().getNumberFormatter(default_) : nullptr;
    }
    void addTransaction() override { }
    void openExpense() override { }
    void openIncome() override { }
    void openHistorySearch() override { }
    void openReports() override { }

private:
    std::shared_ptr<AccountRecord> default_;
    std::shared_ptr<base::NumberFormatter> formatter_;
};

// A store with the default account "Home" (USD) on 20 January 2026 at 09:00, the frame, and the
// Recurring Transactions menu on a navigation controller in the key window of the driver's device.
class RecurringScreenTest : public storetest::StoreTest {
protected:
    explicit RecurringScreenTest(const char* device = "iPhone 6")
        : driver(device, 1)
    {
    }

    void SetUp() override
    {
        storetest::StoreTest::SetUp();
        DeviceInfo::resetForTesting();
        AppCentral::instance().reset();
        AppCentral::instance().setAppScreenWidth(static_cast<float>(ui::Screen::main().bounds().size.width));
        base::Clock::set(storetest::at(2026, 1, 20, 9));
        CustomThemes::setCustomThemes();
        home = AccountManager().addAccountWithName("Home", base::Clock::now(), "USD", 1);
        ASSERT_TRUE(home);
        ASSERT_TRUE(AccountReordering().setAccountOrderForAllAccounts().isOk());
        frame = std::make_shared<TestFrame>();
        frame->processDefaultAccount();
    }

    void useTheme(const char* name)
    {
        AppThemeConfig::instance().setTheme(name);
        CustomThemes::setCustomThemes();
    }

    // A repeating template booked as the app books it: its creator books the start, the account's
    // pass books ahead to the end of the financial year.
    std::shared_ptr<RecurringTransactions> makeBooked(const std::shared_ptr<AccountRecord>& account, const char* type,
        const char* category, const char* amount, const char* recurringType, base::Date start,
        const char* notification = "None", std::optional<base::Date> endDate = std::nullopt)
    {
        auto recurring = RecurringTransactionsControl().addNewRecurringTransWithTransType(type, storetest::dec(amount),
            category, start, recurringType, endDate, notification, "Monthly bill", false, start, account);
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
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, nav);
        window->makeKeyAndVisible();
        ASSERT_TRUE(driver.pumpUntilIdle());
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
        storetest::StoreTest::TearDown();
    }

    host::Driver driver;
    std::shared_ptr<AccountRecord> home;
    std::shared_ptr<TestFrame> frame;
    std::shared_ptr<RecurringTransListViewCtrl> menu;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

} // namespace recurringscreenstest
