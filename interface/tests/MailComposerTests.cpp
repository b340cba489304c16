#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Paths.h"
#include "platform/host/Driver.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/VXMailViewController.h"

namespace {

struct Answers : VXMailViewControllerDelegate {
    std::string said;
    void didSendEmailSuccessfully() override { said += "sent;"; }
    void didEmailCancelled() override { said += "cancelled;"; }
};

// A stand-in for sendmail that reads the whole message and exits with `status`. A command that
// exits without reading (/bin/true) fails the send whenever it ends before the message is written.
std::string readingSendmail(int status)
{
    auto script = base::Paths::home() / ("sendmail-" + std::to_string(status));
    std::ofstream(script) << "#!/bin/sh\ncat > /dev/null\nexit " << status << "\n";
    ::chmod(script.c_str(), 0700);
    return script.string();
}

TEST(VXMailViewController, TellsTheDelegateHowTheMailEndedAndCloses)
{
    using Setting = services::ServiceSettings::Setting;
    struct Case {
        const char* name;
        std::optional<std::string> sendmail; // nothing: no command, the message goes to the outbox
        const char* button;
        const char* expected;
        const char* alertTitle; // the alert that tells the user the message did not go; none when empty
    };
    const Case cases[] = {
        { "sent", readingSendmail(0), "Send", "sent;", "" },
        { "failed", readingSendmail(1), "Send", "cancelled;", "Message Not Sent" },
        { "cancelled", readingSendmail(0), "Cancel", "cancelled;", "" },
        { "left in the outbox", std::nullopt, "Send", "", "Message Saved" },
    };
    // The outbox's file was written, with its syncs, on the window's thread, which also waited for
    // the mail program: no flush may be the main thread's.
    auto mainThreadFlushes = std::make_shared<std::atomic<int>>(0);
    base::AtomicFile::setBeforeFlushForTesting([mainThreadFlushes](const std::filesystem::path&) {
        if (base::Dispatch::isMainThread())
            ++*mainThreadFlushes;
    });
    for (const auto& c : cases) {
        services::ServiceSettings::set(Setting::SendmailCommand, c.sendmail);
        host::Driver driver("iPhone 6", 1);
        auto window = std::make_shared<ui::Window>();
        auto root = std::make_shared<ui::ViewController>();
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        driver.pumpUntilIdle();

        auto answers = std::make_shared<Answers>();
        auto mail = std::make_shared<VXMailViewController>(
            "Tallibo export", "Your transactions", "Export", std::vector<std::string> { "me@example.org" });
        mail->setMailDelegate_(answers);
        mail->composer().addAttachmentData("a,b\n", "text/csv", "Tallibo.csv");
        root->presentViewController(ui::NavigationController::withRootViewController(mail), false);
        driver.pumpUntilIdle();
        ASSERT_TRUE(driver.find("Your transactions")) << c.name;

        ASSERT_TRUE(driver.tap(c.button)) << c.name;
        // Sending runs the command on another thread; its answer comes back through the main
        // queue whenever the command ends, which on a busy machine can take a while.
        for (int turn = 0; turn < 500 && root->presentedViewController(); ++turn) {
            driver.advance(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(answers->said, c.expected) << c.name;
        EXPECT_FALSE(root->presentedViewController()) << c.name;

        driver.pumpUntilIdle();
        auto alertTitle = std::string(c.alertTitle);
        EXPECT_EQ(static_cast<bool>(driver.find("OK")), !alertTitle.empty()) << c.name;
        if (!alertTitle.empty()) {
            EXPECT_TRUE(driver.find(alertTitle)) << c.name;
            if (!c.sendmail) {
                // The alert names the very file that was written to the outbox.
                ASSERT_EQ(std::distance(std::filesystem::directory_iterator(base::Paths::outbox()),
                              std::filesystem::directory_iterator()),
                    1)
                    << c.name;
                auto saved = std::filesystem::directory_iterator(base::Paths::outbox())->path();
                EXPECT_EQ(saved.extension(), ".eml");
                // It once showed the system's error text and the outbox's full path.
                EXPECT_TRUE(driver.find("No mail program was found to send the message, so it was kept as \""
                    + saved.filename().string() + "\" in the Outbox folder, for you to send from your mail program."))
                    << c.name << ": " << driver.dumpTree();
                EXPECT_TRUE(driver.find("Open Folder")) << c.name;
            }
            ASSERT_TRUE(driver.tap("OK")) << c.name;
            driver.pumpUntilIdle();
            EXPECT_FALSE(driver.find("OK")) << c.name;
        }
        ui::Screen::main().reset();
    }
    services::ServiceSettings::reset();
    base::AtomicFile::setBeforeFlushForTesting({});
    EXPECT_FALSE(std::filesystem::is_empty(base::Paths::outbox()));
    EXPECT_EQ(*mainThreadFlushes, 0) << "the outbox was written on the window's thread";
}

// The log says how a mail ended, never to whom nor where the user's folders are.
TEST(VXMailViewController, LogsNoAddressesOrFolders)
{
    using Setting = services::ServiceSettings::Setting;
    struct Case {
        const char* name;
        std::optional<std::string> sendmail;
        std::vector<std::string> recipients;
        const char* logged;
    };
    const Case cases[] = {
        { "not an address", readingSendmail(0), { "zelda.public at example" }, "Mail: the message was not sent" },
        { "sent", readingSendmail(0), { "zelda.public@example.org" }, "Mail: the message was sent" },
        { "outbox", std::nullopt, { "zelda.public@example.org" }, "Mail: the message was saved in the outbox as " },
    };
    host::Driver driver("iPhone 6", 1);
    for (const auto& c : cases) {
        services::ServiceSettings::set(Setting::SendmailCommand, c.sendmail);
        services::ServiceSettings::set(Setting::MailFromAddress, std::string("sender.private@example.net"));
        std::filesystem::remove(base::Paths::logs() / "tallibo.log");
        auto mail = std::make_shared<VXMailViewController>("s", "b", "t", c.recipients);
        mail->sendTapped();
        for (int turn = 0; turn < 1000 && mail->isSending(); ++turn) {
            driver.advance(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(mail->isSending()) << c.name;
        std::ifstream in(base::Paths::logs() / "tallibo.log");
        std::string log { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << ": " << log;
        for (const std::string& secret :
            std::vector<std::string> { "zelda.public", "sender.private", base::Paths::home().string() })
            EXPECT_EQ(log.find(secret), std::string::npos) << c.name << ": " << secret << " in " << log;
    }
    services::ServiceSettings::reset();
    ui::Screen::main().reset();
}

TEST(VXMailViewController, FollowsTheThemesStyle)
{
    AppThemeConfig::instance().setTheme("Tallibo Dark");
    EXPECT_TRUE(VXMailViewController("s", "b", "t", {}).usesDarkStyle());
    AppThemeConfig::instance().setTheme("Tallibo Light");
    EXPECT_FALSE(VXMailViewController("s", "b", "t", {}).usesDarkStyle());
}

} // namespace
