#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/AccountReordering.h"
#include "accounts/AmountFormatter.h"
#include "accounts/screens/AccountSummaryViewController.h"
#include "interface/AppCentral.h"
#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "platform/base/Clock.h"
#include "platform/host/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "store/AccountManager.h"
#include "store/tests/StoreTestSupport.h"

namespace accountstest {

// The app frame as the accounts screens see it: the default account is read back from the store
// whenever the screens settle it, as the root controller does.
class TestFrame : public AppFrame {
public:
    std::shared_ptr<AccountRecord> defaultAccount() const override { return default_; }
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override { return formatter_; }
    void processDefaultAccount() override
    {
        ++settled;
        default_ = AccountManager().getDefaultAccount();
        formatter_ = default_ ? AmountFormatter().getNumberFormatter(default_) : nullptr;
    }
    void addTransaction() override { }
    void openExpense() override { }
    void openIncome() override { }
    void openHistorySearch() override { }
    void openReports() override { }

    int settled = 0;

private:
    std::shared_ptr<AccountRecord> default_;
    std::shared_ptr<base::NumberFormatter> formatter_;
};

// A store with the account "Home" (USD, the default) in the user's order, the frame, and the
// Accounts screen pushed on a navigation controller in the key window of the driver's device.
class AccountsScreenTest : public storetest::StoreTest {
protected:
    explicit AccountsScreenTest(const char* device = "iPhone 6")
        : driver(device, 1)
    {
    }

    void SetUp() override
    {
        storetest::StoreTest::SetUp();
        base::Clock::set(storetest::at(2026, 3, 14, 10));
        CustomThemes::setCustomThemes();
        home = AccountManager().addAccountWithName("Home", base::Clock::now(), "USD", 1);
        ASSERT_TRUE(home);
        ASSERT_TRUE(AccountReordering().setAccountOrderForAllAccounts().isOk());
        frame = std::make_shared<TestFrame>();
        frame->processDefaultAccount();
        frame->settled = 0;
    }

    void useTheme(const char* name)
    {
        AppThemeConfig::instance().setTheme(name);
        CustomThemes::setCustomThemes();
    }

    void showAccounts()
    {
        screen = std::make_shared<AccountSummaryViewController>();
        screen->setRootViewCtrl_(frame);
        nav = std::make_shared<ui::NavigationController>();
        nav->setViewControllers({ screen }, false);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, nav);
        window->makeKeyAndVisible();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    // "Home 1, Bank 0": the accounts in the user's order with their default flags.
    static std::string order()
    {
        std::string text;
        for (const auto& account : AccountManager().getAccountOrder())
            text += (text.empty() ? "" : ", ") + account->text("name") + " "
                + std::to_string(account->integer("isDefault"));
        return text;
    }

    host::Driver driver;
    std::shared_ptr<AccountRecord> home;
    std::shared_ptr<TestFrame> frame;
    std::shared_ptr<AccountSummaryViewController> screen;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

} // namespace accountstest
