#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/NavigationController.h"

#include "accounts/AccountReordering.h"
#include "accounts/screens/AccountSummaryViewController.h"
#include "interface/AppCentral.h"
#include "interface/tests/ScreenTestFixture.h"
#include "store/AccountManager.h"
#include "store/tests/StoreTestSupport.h"

namespace accountstest {

// A store with the account "Home" (USD, the default) in the user's order, the frame, and the
// Accounts screen pushed on a navigation controller in the key window of the driver's device.
class AccountsScreenTest : public interfacetest::ScreenTest {
protected:
    explicit AccountsScreenTest(const char* device = "iPhone 6")
        : ScreenTest(device)
    {
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeHome(storetest::at(2026, 3, 14, 10)));
        ASSERT_TRUE(AccountReordering().setAccountOrderForAllAccounts().isOk());
        settleFrame();
    }

    void showAccounts()
    {
        screen = std::make_shared<AccountSummaryViewController>();
        screen->setRootViewCtrl_(frame);
        nav = std::make_shared<ui::NavigationController>();
        nav->setViewControllers({ screen }, false);
        show(nav);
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

    std::shared_ptr<AccountSummaryViewController> screen;
    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace accountstest
