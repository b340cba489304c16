#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/MessageAlert.h"

namespace {

// Both ways a message reaches the screen, with and without something to run once it is read: the
// alert holds the texts and a single bold "Ok", and a tap on it closes the alert and runs the
// handler exactly once.
TEST(MessageAlert, ShowsTheTextsOverOneOkThatClosesItAndRunsTheHandlerOnce)
{
    struct Case {
        const char* name;
        bool presented; // from a controller rather than from a window of its own
        bool withHandler;
    };
    const Case cases[] = {
        { "shown", false, false },
        { "shown, with a handler", false, true },
        { "presented", true, false },
        { "presented, with a handler", true, true },
    };
    for (const auto& c : cases) {
        host::Driver driver("iPhone 6", 1);
        auto window = std::make_shared<ui::Window>();
        auto root = std::make_shared<ui::ViewController>();
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        driver.pumpUntilIdle();

        int closed = 0;
        MessageAlert::Closed handler;
        if (c.withHandler)
            handler = [&closed] { ++closed; };
        auto alert = c.presented ? MessageAlert::present(*root, "Title", "The message.", handler)
                                 : MessageAlert::show("Title", "The message.", handler);
        driver.pumpUntilIdle();

        ASSERT_EQ(alert->actions().size(), 1u) << c.name;
        EXPECT_EQ(alert->actions()[0]->title(), "Ok") << c.name;
        EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::Cancel) << c.name;
        EXPECT_EQ(alert->title(), "Title") << c.name;
        EXPECT_EQ(alert->message(), "The message.") << c.name;
        EXPECT_TRUE(driver.find("The message.")) << c.name;
        EXPECT_EQ(root->presentedViewController() == alert.get(), c.presented) << c.name;
        EXPECT_EQ(closed, 0) << c.name << ": nothing runs before the tap";

        ASSERT_TRUE(driver.tap("Ok").isOk()) << c.name;
        driver.pumpUntilIdle();
        EXPECT_FALSE(driver.find("The message.")) << c.name;
        EXPECT_FALSE(driver.find("Ok")) << c.name;
        EXPECT_FALSE(root->presentedViewController()) << c.name;
        EXPECT_EQ(closed, c.withHandler ? 1 : 0) << c.name;
        ui::Screen::main().reset();
    }
}

} // namespace
