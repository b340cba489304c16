#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Paths.h"
#include "platform/host/Driver.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SignInClient.h"
#include "platform/services/tests/FakeCloud.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "backup/screens/LoginController.h"
#include "backup/screens/RestoreBackupProcess.h"
#include "backup/tests/BackupTestSupport.h"
#include "interface/AppCentral.h"

namespace cloudtest {

// A live store of the app's model, the fake sign-in service and Drive on 127.0.0.1, a browser
// that approves every sign-in, and a window over which alerts and popups show.
class CloudBackupTest : public backuptest::LiveStoreTest {
protected:
    explicit CloudBackupTest(std::string_view device = "iPhone 6")
        : driver(device, 1)
    {
    }

    void SetUp() override
    {
        backuptest::LiveStoreTest::SetUp();
        cloud.configureSettings();
        LoginController::instance().reset();
        window = std::make_shared<ui::Window>();
        root = std::make_shared<ui::ViewController>();
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        AppCentral::instance().setMainWindow(window);
        driver.pumpUntilIdle();
    }

    void TearDown() override
    {
        waitFor([] { return !RestoreBackupProcess::instance().isRestoring(); });
        LoginController::instance().reset();
        (void)services::SignInClient::shared().signOutAndWait();
        window->setHidden(true);
        AppCentral::instance().reset();
        // Nothing secret, and no e-mail address, may reach any log file.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base::Paths::logs())) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
            for (const auto& secret : cloud.issuedSecrets())
                EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << entry.path();
            EXPECT_EQ(text.find("ana@example.com"), std::string::npos) << "an e-mail address in " << entry.path();
        }
        services::ServiceSettings::reset();
        backuptest::LiveStoreTest::TearDown();
    }

    // Runs the main queue until `done` holds, waiting for work of other threads (at most ~20 s).
    template <typename Done> bool waitFor(Done done)
    {
        for (int turn = 0; turn < 2000 && !done(); ++turn) {
            driver.pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        driver.pumpUntilIdle();
        return done();
    }

    // Signs in through the browser, as the screen's button does.
    void signIn()
    {
        fake::Browser browser;
        std::optional<bool> answer;
        LoginController::instance().signInWithCompletion(
            [&](const base::Status& signedIn) { answer = signedIn.isOk(); });
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        ASSERT_TRUE(*answer);
        ASSERT_TRUE(LoginController::instance().isGoogleSignedIn());
    }

    // The files in the Drive's backup folder.
    std::vector<fake::File> backupsOnDrive() const
    {
        std::vector<fake::File> found;
        std::string folder;
        for (const auto& file : cloud.files())
            if (file.name == "TalliboBackup" && file.parent == "root")
                folder = folder.empty() ? file.id : folder;
        for (const auto& file : cloud.files())
            if (!folder.empty() && file.parent == folder)
                found.push_back(file);
        return found;
    }

    fake::Cloud cloud;
    host::Driver driver;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
};

// A completion that remembers how often and with what it was called: whether each answer was ok,
// and each answer whole.
struct Answers {
    std::vector<bool> values;
    std::vector<base::Status> statuses;
    std::function<void(const base::Status&)> completion()
    {
        return [this](const base::Status& value) {
            values.push_back(value.isOk());
            statuses.push_back(value);
        };
    }
};

} // namespace cloudtest
