// The passcode lock at its place in the start-up: set in the settings, it asks at the next launch
// and after a return from the background; the right passcode lets the user in.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/host/Driver.h"
#include "platform/services/EventStore.h"
#include "platform/services/FakeEventStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "recurring/AppTimer.h"
#include "interface/AppCentral.h"
#include "interface/AudioPlayer.h"
#include "interface/DeviceInfo.h"
#include "interface/PurseAppShortcuts.h"
#include "settings/Passcode.h"
#include "settings/PasscodeStore.h"
#include "settings/VlxPasscodeViewCtrl.h"
#include "shell/PurseAppDelegate.h"
#include "shell/RootViewCtrl.h"
#include "store/StoreContext.h"
#include "store/VlxEventKit.h"

namespace {

class PasscodeLockStartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services::EventStore::setShared(
            std::make_shared<services::FakeEventStore>(services::FakeEventStore::Answer::Grant));
        VlxEventKit::resetForTesting();
        PasscodeStore::useFastHashingForTesting(true);
        Passcode::instance().reset();
    }

    void TearDown() override
    {
        shutDown();
        Passcode::instance().reset();
        PasscodeStore::useFastHashingForTesting(false);
    }

    void launch()
    {
        ui::Screen::main().reset();
        ui::Screen::main().setDevice(*ui::Screen::deviceNamed("iPhone 6"));
        driver = std::make_unique<host::Driver>("iPhone 6", 1);
        AppCentral::instance().reset();
        DeviceInfo::resetForTesting();
        PurseAppShortcuts::instance().reset();
        auto& application = ui::Application::sharedApplication();
        application.reset();
        delegate = std::make_shared<PurseAppDelegate>();
        application.setDelegate(delegate);
        application.finishLaunching({});
        settle();
        driver->advance(1);
    }

    // Lets the category seeding and the first data sync finish.
    void settle()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            bool busy = delegate->isCategoryWorkRunning()
                || (delegate->rootViewCtrl_ && delegate->rootViewCtrl_->isDataSyncRunning());
            if (!busy)
                break;
            driver->pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        driver->pumpUntilIdle();
    }

    void shutDown()
    {
        if (!delegate)
            return;
        AppTimer::sharedInstance().stopSyncTimer();
        settle();
        if (delegate->rootViewCtrl_)
            delegate->rootViewCtrl_->audioPlayer_ = std::make_shared<AudioPlayer>();
        ui::Application::sharedApplication().terminate();
        ui::Application::sharedApplication().reset();
        AppCentral::instance().reset();
        StoreContext::set(nullptr);
        Passcode::instance().reset();
        ui::Screen::main().reset();
        delegate.reset();
        driver.reset();
        VlxEventKit::resetForTesting();
    }

    // Taps the point of the screen and reports what it was expected to open.
    void tap(ui::Point point, const char* what)
    {
        driver->tapAt(point);
        driver->advance(1); // the push or presentation runs to its end
        ASSERT_TRUE(driver->pumpUntilIdle()) << what;
    }

    void type(const char* digits)
    {
        ASSERT_TRUE(driver->typeText(digits).isOk()) << digits;
        driver->advance(1);
        ASSERT_TRUE(driver->pumpUntilIdle());
    }

    std::unique_ptr<host::Driver> driver;
    std::shared_ptr<PurseAppDelegate> delegate;
};

} // namespace

// The same taps as the real-window test makes, at the same places on the phone.
TEST_F(PasscodeLockStartUpTest, SetInTheSettingsItLocksTheNextLaunchAndEachReturn)
{
    launch();
    EXPECT_FALSE(Passcode::instance().isLocked()) << "no passcode, no biometrics: nothing locks";
    tap({ 337, 645 }, "the Settings tab");
    tap({ 187, 310 }, "Security");
    tap({ 187, 174 }, "Passcode Lock");
    tap({ 187, 124 }, "Passcode Lock");
    tap({ 187, 174 }, "Turn Passcode On");
    type("4827");
    type("4827");
    ASSERT_TRUE(PasscodeStore::isEnabled()) << driver->dumpTree();
    ASSERT_TRUE(PasscodeStore::matches("4827"));
    shutDown();

    launch();
    ASSERT_TRUE(Passcode::instance().isLocked());
    auto* step = Passcode::instance().passcodeScreen();
    ASSERT_TRUE(step);
    // Held weakly: a later step may be made at the same address, so identity is told by lifetime.
    std::weak_ptr<ui::ViewController> firstStep = step->sharedController();
    EXPECT_EQ(step->passViewType_, VlxPasscodeViewCtrl::kPasscodeViewTypeLogin);
    type("1111");
    EXPECT_TRUE(Passcode::instance().isLocked());
    EXPECT_EQ(step->messageText(), "Invalid Password. Try Again!");
    type("4827");
    EXPECT_FALSE(Passcode::instance().isLocked());

    // Leaving for the background puts a fresh unlock step up before the app is seen again.
    auto& application = ui::Application::sharedApplication();
    delegate->applicationDidEnterBackground(application);
    delegate->applicationWillEnterForeground(application);
    ASSERT_TRUE(driver->pumpUntilIdle());
    EXPECT_TRUE(Passcode::instance().isLocked());
    ASSERT_TRUE(Passcode::instance().passcodeScreen());
    EXPECT_TRUE(firstStep.expired()) << "the step of the launch is gone; this one is new";
    type("4827");
    EXPECT_FALSE(Passcode::instance().isLocked());
}
