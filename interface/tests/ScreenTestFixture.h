#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/host/Driver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/tests/AccountFrame.h"
#include "store/AccountManager.h"
#include "store/tests/StoreTestSupport.h"

namespace interfacetest {

// The app frame as a screen sees it: the store's default account and its formatter, read back from
// the store whenever a screen has the frame settle them, as the root controller does. `settled`
// counts the settlings a screen asked for.
class ScreenFrame : public AccountFrame {
public:
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override { return formatter_; }
    void processDefaultAccount() override
    {
        ++settled;
        account = AccountManager().getDefaultAccount();
        formatter_ = account ? AmountFormatter().getNumberFormatter(account) : nullptr;
    }

    int settled = 0;

private:
    std::shared_ptr<base::NumberFormatter> formatter_;
};

// A store with the default account "Home" (USD), the frame settled on it, and the driver of a
// device, for the screen tests of the folders above. A fixture's SetUp calls makeHome and, once
// its store holds what the frame should see, settleFrame.
class ScreenTest : public storetest::StoreTest {
protected:
    explicit ScreenTest(const char* device)
        : driver(device, 1)
    {
    }

    // Sets the clock to `now`, builds the themes and makes "Home" at that time.
    void makeHome(base::Date now)
    {
        base::Clock::set(now);
        CustomThemes::setCustomThemes();
        home = AccountManager().addAccountWithName("Home", base::Clock::now(), "USD", 1);
        ASSERT_TRUE(home);
    }

    // Makes the frame and settles it on the store's default account; no settling is counted yet.
    void settleFrame()
    {
        frame = std::make_shared<ScreenFrame>();
        frame->processDefaultAccount();
        frame->settled = 0;
    }

    void useTheme(const char* name)
    {
        AppThemeConfig::instance().setTheme(name);
        CustomThemes::setCustomThemes();
    }

    // Shows the controller as the root of a new key window, as a presented screen fills it.
    void show(const std::shared_ptr<ui::ViewController>& controller)
    {
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, controller);
        window->makeKeyAndVisible();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    host::Driver driver;
    std::shared_ptr<AccountRecord> home;
    std::shared_ptr<ScreenFrame> frame;
    std::shared_ptr<ui::Window> window;
};

} // namespace interfacetest
