#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "interface/AppCentral.h"
#include "interface/tests/AccountFrame.h"
#include "store/AccountManager.h"
#include "store/VXDateTimeUtils.h"
#include "store/tests/StoreTestSupport.h"

// The moment `year`-`month`-`day` `hour`:`minute` on the local calendar.
inline base::Date local(int year, int month, int day, int hour, int minute = 0)
{
    return VXDateTimeUtils().dateWithYear(year, month, day, hour, minute, 0);
}

// The frame a settings screen talks to: the store's default account, and a count of the
// settlings it was asked for.
class FakeFrame : public interfacetest::StoreDefaultFrame {
public:
    void processDefaultAccount() override { ++settlings; }

    int settlings = 0;
};

// A store with a default account "Home" (USD), and a window whose root is a navigation controller.
class SettingsTest : public storetest::StoreTest {
protected:
    void SetUp() override
    {
        storetest::StoreTest::SetUp();
        home = makeAccount("Home", 1);
        frame = std::make_shared<FakeFrame>();
        // The launch sets the width the screens lay out to; here it is the phone's.
        AppCentral::instance().setAppScreenWidth(float(ui::Screen::main().bounds().size.width));
    }

    void show(const std::shared_ptr<ui::ViewController>& root)
    {
        nav = ui::NavigationController::withRootViewController(root);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, nav);
        window->makeKeyAndVisible();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    std::string topTitle() const { return nav->topViewController() ? nav->topViewController()->title() : ""; }

    host::Driver driver;
    std::shared_ptr<AccountRecord> home;
    std::shared_ptr<FakeFrame> frame;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};
