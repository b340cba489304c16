#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Defaults.h"
#include "platform/host/Driver.h"
#include "platform/services/EventStore.h"
#include "platform/services/FakeEventStore.h"
#include "platform/services/LocalAuthentication.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include "backup/screens/RestoreBackupProcess.h"
#include "interface/AppCentral.h"
#include "interface/Appirater.h"
#include "interface/AudioPlayer.h"
#include "interface/DeviceInfo.h"
#include "interface/PurseAppShortcuts.h"
#include "recurring/AppTimer.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/Passcode.h"
#include "shell/PurseAppDelegate.h"
#include "shell/RootViewCtrl.h"
#include "store/StoreContext.h"
#include "store/VlxEventKit.h"

// The app's delegate launched headless on a device, as the desktop runner starts it, with an
// in-memory calendar that grants access. A test may launch, shut down and launch again; the
// tear-down shuts down what is still running.
class ShellLaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services::EventStore::setShared(
            std::make_shared<services::FakeEventStore>(services::FakeEventStore::Answer::Grant));
        VlxEventKit::resetForTesting();
    }

    // A test that let animations run in time leaves them instant again for the next.
    void TearDown() override
    {
        ui::Animator::setInstant(true);
        shutDown();
    }

    // Makes the screen, the driver and the delegate for `device` and finishes the launch with
    // `options`; the main queue is pumped until idle, the background work may still run.
    std::shared_ptr<PurseAppDelegate> launch(const char* device, ui::LaunchOptions options = {})
    {
        ui::Screen::main().reset();
        ui::Screen::main().setDevice(*ui::Screen::deviceNamed(device));
        driver = std::make_unique<host::Driver>(device, 1);
        AppCentral::instance().reset();
        DeviceInfo::resetForTesting();
        PurseAppShortcuts::instance().reset();
        auto& application = ui::Application::sharedApplication();
        application.reset();
        delegate = std::make_shared<PurseAppDelegate>();
        willLaunch(*delegate);
        application.setDelegate(delegate);
        application.finishLaunching(options);
        driver->pumpUntilIdle();
        return delegate;
    }

    // Launches on `device` and waits for the launch's background work.
    void start(const char* device)
    {
        launch(device);
        waitForBackgroundWork();
    }

    // The amounts of the saved expenses, in the order the store gives them: "12; 7".
    static std::string savedExpenses()
    {
        data::FetchRequest request { "Expense" };
        base::Status error;
        std::string text;
        for (const auto& row : StoreContext::get()->executeFetchEx(request, error))
            text += (text.empty() ? "" : "; ") + row->decimal("amount").toString();
        return error.isOk() ? text : "unreadable: " + error.message();
    }

    // Called with the new delegate before it becomes the application's.
    virtual void willLaunch(PurseAppDelegate&) { }

    // Waits for the category seeding, the rating prompt's count and the first data sync, pumping
    // the main queue meanwhile.
    void waitForBackgroundWork()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            bool busy = delegate->isCategoryWorkRunning() || Appirater::isCounting()
                || (delegate->rootViewCtrl() && delegate->rootViewCtrl()->isDataSyncRunning());
            if (!busy)
                break;
            driver->pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        driver->pumpUntilIdle();
    }

    // Pumps the main queue until a restore of an opened backup has ended.
    void waitForRestore()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (RestoreBackupProcess::instance().isRestoring() && std::chrono::steady_clock::now() < deadline) {
            driver->pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        driver->pumpUntilIdle();
    }

    // Ends the app as a close does, once its restore and background work are over, and forgets
    // the process-wide state it set.
    void shutDown()
    {
        if (!delegate)
            return;
        AppTimer::sharedInstance().stopSyncTimer();
        waitForRestore();
        waitForBackgroundWork();
        // The root controller outlives the test (its screens hold it back); the sound output it
        // opened must not stay taken for the tests after this one. A new player opens nothing
        // until it plays.
        if (delegate->rootViewCtrl())
            delegate->rootViewCtrl()->setAudioPlayer_(std::make_shared<AudioPlayer>());
        ui::Application::sharedApplication().terminate();
        // As the program does on its way out: the settings and files asked for are on disk before
        // the test looks at them or changes them, and none lands after that.
        EXPECT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60))) << "the writes never reached the disk";
        forgetProcessState();
    }

    void forgetProcessState()
    {
        ui::Application::sharedApplication().reset();
        AppCentral::instance().reset();
        StoreContext::set(nullptr);
        forgetOwnState();
        ui::Screen::main().reset();
        delegate.reset();
        driver.reset();
        VlxEventKit::resetForTesting();
    }

    // What a fixture keeps in process-wide objects of its own, forgotten with the app's state.
    virtual void forgetOwnState() { }

    RootViewCtrl& root() { return *delegate->rootViewCtrl(); }

    std::unique_ptr<host::Driver> driver;
    std::shared_ptr<PurseAppDelegate> delegate;
};

// The same with the passcode's hashing made fast, and the passcode lock's windows and waits
// forgotten with the app's state.
class ShellPasscodeLaunchTest : public ShellLaunchTest {
protected:
    void SetUp() override
    {
        ShellLaunchTest::SetUp();
        PasscodeStore::useFastHashingForTesting(true);
        Passcode::instance().reset();
    }

    void TearDown() override
    {
        ShellLaunchTest::TearDown();
        Passcode::instance().reset();
        services::LAContext::setFactory({});
        PasscodeStore::useFastHashingForTesting(false);
    }

    void forgetOwnState() override { Passcode::instance().reset(); }
};
