// The passcode lock at its place in the start-up: set in the settings, it asks at the next launch
// and after a return from the background; the right passcode lets the user in.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/base/Defaults.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/services/LocalAuthentication.h"
#include "platform/ui/Application.h"
#include "platform/ui/TabBarController.h"

#include "interface/AppSettingManager.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/Passcode.h"
#include "settings/screens/VlxPasscodeViewCtrl.h"
#include "settings/screens/tests/PasscodeTestSupport.h"
#include "shell/PurseAppDelegate.h"
#include "shell/tests/ShellLaunchFixture.h"

namespace {

class PasscodeLockStartUpTest : public ShellPasscodeLaunchTest {
protected:
    // Launches on the phone and lets the category seeding and the first data sync finish.
    void launch()
    {
        ShellLaunchTest::launch("iPhone 6");
        waitForBackgroundWork();
        driver->advance(1);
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
        ASSERT_TRUE(waitForPasscodeChecks(*driver));
        driver->advance(1);
        ASSERT_TRUE(driver->pumpUntilIdle());
    }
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
    EXPECT_EQ(step->passViewType(), VlxPasscodeViewCtrl::kPasscodeViewTypeLogin);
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

// Used to go wrong: with the lock kept in the settings file, a file whose first brace was doubled
// started the app with the balances on show and only "Settings Reset" to say anything.
TEST_F(PasscodeLockStartUpTest, ADamagedSettingsFileStillStartsLocked)
{
    launch();
    ASSERT_TRUE(PasscodeStore::setPasscode("4827"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    shutDown();
    auto settings = base::Defaults::standard().file();
    std::stringstream text;
    text << std::ifstream(settings, std::ios::binary).rdbuf();
    ASSERT_EQ(text.str().front(), '{');
    std::ofstream(settings, std::ios::binary | std::ios::trunc) << "{" << text.str();

    launch();
    ASSERT_TRUE(base::Defaults::standard().hadUnreadableValues()) << "the settings file was read as damaged";
    ASSERT_TRUE(Passcode::instance().isLocked());
    ASSERT_TRUE(Passcode::instance().passcodeScreen());
    EXPECT_FALSE(driver->tap("Ok").isOk()) << "the settings alert waits beneath the lock";
    type("4827");
    EXPECT_FALSE(Passcode::instance().isLocked());
    EXPECT_TRUE(driver->find("Settings Reset")) << driver->dumpTree();
    ASSERT_TRUE(driver->tap("Ok").isOk()) << "the settings alert is answered once the lock is gone";
    ASSERT_TRUE(driver->pumpUntilIdle());
}

// Used to go wrong: with the lock on, a deleted passcode file and a settings file whose first
// brace was doubled started the app unlocked ("Settings Reset", then Home) and wrote a new
// passcode file with the lock off. The settings' record of the lock is salvaged from the damaged
// file: the app starts locked, the lock screen says the passcode file is missing and how to turn
// the lock off, and nothing is written in the passcode file's place.
TEST_F(PasscodeLockStartUpTest, ADamagedSettingsFileAndADeletedPasscodeFileStillStartLocked)
{
    launch();
    ASSERT_TRUE(PasscodeStore::setPasscode("4827"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    shutDown();
    // The next start is a new process: the same files, read afresh from a home of their own.
    const auto top = base::testing::testHome();
    auto home = top;
    home += "-next-start";
    std::filesystem::copy(top, home, std::filesystem::copy_options::recursive);
    base::testing::setHome(home);
    std::filesystem::remove(PasscodeStore::file());
    const auto settings = base::Paths::preferences() / "standard.json"; // not read before the start
    std::stringstream text;
    text << std::ifstream(settings, std::ios::binary).rdbuf();
    std::ofstream(settings, std::ios::binary | std::ios::trunc) << "{" << text.str();

    launch();
    ASSERT_TRUE(base::Defaults::standard().hadUnreadableValues()) << "the settings file was read as damaged";
    EXPECT_TRUE(Passcode::instance().isLocked());
    auto* lock = Passcode::instance().passcodeScreen();
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->messageText(),
        "The file that keeps your passcode, passcode.json in Tallibo's Preferences folder, is missing, so your "
        "passcode cannot be checked. Put the file back to unlock. The README that comes with Tallibo explains how "
        "to turn the lock off instead.");
    EXPECT_FALSE(std::filesystem::exists(PasscodeStore::file()));
    EXPECT_FALSE(driver->tap("Ok").isOk()) << "the settings alert waits beneath the lock";

    // Doing what the lock screen says turns the lock off; its window goes as at the next start.
    base::Defaults::standard().removeObjectForKey(PasscodeStore::kLockInFileKey);
    ASSERT_TRUE(base::Defaults::standard().synchronize());
    EXPECT_EQ(PasscodeStore::lockState(), PasscodeStore::LockState::Off);
    Passcode::instance().reset();
    ASSERT_TRUE(driver->tap("Ok").isOk()) << "the settings alert is answered once the lock is gone";
    ASSERT_TRUE(driver->pumpUntilIdle());
    shutDown();
    base::testing::setHome(top);
    std::filesystem::remove_all(home);
}

// Used to go wrong: with biometric unlock on, nothing covered the app while it was out of sight;
// the cover came only on its return. It is up as soon as the app leaves.
TEST_F(PasscodeLockStartUpTest, WithBiometricUnlockTheCoverIsUpWhileAway)
{
    AppSettingManager::setTouchIDOn(true);
    services::LAContext::setFactory(
        [] { return std::make_shared<services::FakeLAContext>(services::FakeLAContext::Answer::Success); });
    launch();
    EXPECT_FALSE(Passcode::instance().isLocked()) << "the finger matched at the start";
    auto& application = ui::Application::sharedApplication();
    delegate->applicationDidEnterBackground(application);
    EXPECT_TRUE(Passcode::instance().isLocked());
    delegate->applicationWillEnterForeground(application);
    ASSERT_TRUE(driver->pumpUntilIdle());
    EXPECT_FALSE(Passcode::instance().isLocked()) << "the finger matched on return";
}
