#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Defaults.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/HostileFiles.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/ui/Application.h"

#include "settings/PasscodeStore.h"
#include "settings/screens/Passcode.h"
#include "settings/screens/VlxPasscodeViewCtrl.h"
#include "shell/TodayExpenseClient.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "widget/TodayDataClient.h"

namespace {

using base::testing::HostileKind;

// What every case may add to the program's memory: a start's own growth is a fraction of it, and
// a reader without a bound (a link to /dev/zero, the 16 MiB notification list parsed whole) goes
// far past it.
constexpr std::size_t kMaxGrowth = 256 * 1024 * 1024;

// `count` copies of `item` joined by commas inside `open` ... `close`.
std::string repeated(const char* open, const std::string& item, std::size_t count, const char* close)
{
    std::string text = open;
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + item;
    return text + close;
}

// A settings file of valid JSON just past what a settings file may hold.
std::string settingsPastBound()
{
    return R"({"AppTheme": "dark", "pad": ")" + std::string(base::Defaults::kDefaultLimits.maxBytes, 'x') + "\"}";
}

// One file the app or the widget reads from the user's folders, with what it holds when it is
// readable and valid content past its reader's bound.
struct Reader {
    const char* name;
    std::filesystem::path (*path)();
    std::string readable;
    std::string (*pastBound)();
    // The store's marker of a clean close and its record of its log's salts are the store's own:
    // each start reads them, and the store writes them anew.
    bool replacedByDesign = false;
    // The user is told that settings were reset when this file could not be taken.
    bool toldOfReset = false;
};

const Reader kReaders[] = {
    { "the store's marker of a clean close", [] { return base::Paths::documents() / "PurseApp.sqlite-closed"; },
        "1 2 3 4 5\n", [] { return std::string(300, '7'); }, true },
    { "the store's record of its log's salts", [] { return base::Paths::documents() / "PurseApp.sqlite-wal-salts"; },
        "1 2\n", [] { return std::string(300, '7'); }, true },
    { "the standard settings", [] { return base::Paths::preferences() / "standard.json"; },
        R"({"AppTheme": "dark", "AppCurrency": "EUR"})", settingsPastBound, false, true },
    { "the settings shared with the widget", [] { return TodayDataClient::suiteFile(); },
        R"({"kAppPasscodeEnabled": false})", settingsPastBound },
    { "the passcode", [] { return PasscodeStore::file(); }, R"({"kAppPasscodeEnabled": false})",
        [] { return R"({"kAppPasscodeEnabled": false, "pad": ")" + std::string(16 * 1024, 'x') + "\"}"; } },
    // A list of 16 MiB, as was seen to take 392 MB when parsed whole.
    { "the pending notifications", [] { return services::LocalNotificationCenter::storeFile(); },
        R"([{"identifier": "a", "title": "View", "body": "", "sound": "default", "fireDate": 1.0e10}])",
        [] {
            return repeated("[",
                R"({"identifier": "reminder", "title": "View", "body": "Add your expenses", "sound": "default", "fireDate": 1.0e10})",
                16 * 1024 * 1024 / 110, "]");
        } },
};

class HostileUserFilesTest : public ShellPasscodeLaunchTest { };

// A folder, a pipe, a link to /dev/zero, a dangling link, a file past its bound and one the user
// may not read, at each file the app reads at start, at focus loss and at quit, and the widget
// reads: the app starts, memory stays bounded and what was there is not written over. These used
// to abort the start (a folder as the store's marker), hang it (a pipe), take memory until killed
// (a link to /dev/zero), take 392 MB (the notification list) or lose every setting (an unreadable
// settings file, written over at the next save).
TEST_F(HostileUserFilesTest, TheAppStartsWithinBoundsAndLeavesThemAsTheyWere)
{
    const auto top = base::testing::testHome();
    int number = 0;
    for (const auto& reader : kReaders) {
        for (const auto& hostile : base::testing::kHostileCases) {
            const std::string what = std::string(reader.name) + " as " + hostile.name;
            SCOPED_TRACE(what);
            const auto home = top / ("case-" + std::to_string(++number));
            base::testing::setHome(home);
            base::testing::HostileFile file(reader.path(), hostile.kind,
                hostile.kind == HostileKind::TooLarge ? reader.pastBound() : reader.readable);
            base::testing::StartWatch watch(what, home, kMaxGrowth);

            launch("iPhone 6");
            waitForBackgroundWork();
            EXPECT_TRUE(delegate->rootViewCtrl()) << "the app did not start";
            EXPECT_FALSE(delegate->hasFatalStoreError());
            // A settings file that is there but could not be taken is damage, and said so as
            // damage is; a dangling link is no file at all.
            const bool toldOfReset = reader.toldOfReset && hostile.kind != HostileKind::DanglingLink;
            if (toldOfReset) {
                // Nor can such a settings file say whether the passcode lock was on, and there is
                // no passcode file to say it either: the app starts locked and says how to turn
                // the lock off. Its window goes here, so that the alert beneath can be answered.
                EXPECT_TRUE(Passcode::instance().isLocked());
                auto* lock = Passcode::instance().passcodeScreen();
                EXPECT_NE(lock ? lock->messageText().find("is missing") : std::string::npos, std::string::npos);
                Passcode::instance().reset();
            }
            EXPECT_EQ(bool(driver->find("Settings Reset")), toldOfReset);
            if (driver->find("Settings Reset")) {
                EXPECT_TRUE(driver->tap("Ok"));
            }
            // What the delivery timer does, focus loss (the widget's data is written) and quit.
            (void)services::LocalNotificationCenter::current().deliverDueNotifications();
            // A setting saved: never over a settings file that could not be read.
            base::Defaults::standard().setObject(base::Value("Europe/Berlin"), "HostileFilesTestKey");
            (void)base::Defaults::standard().synchronize();
            ui::Application::sharedApplication().windowDidLoseFocus();
            driver->pumpUntilIdle();
            shutDown();
            // The widget reads the shared file as it starts.
            (void)TodayDataClient(TodayDataClient::suiteFile()).getAccountDetails();

            EXPECT_FALSE(watch.stop()) << "a start blocked on the pipe until it was opened";
            EXPECT_EQ(reader.replacedByDesign ? file.whatBecameOfItUnlessReplaced() : file.whatBecameOfIt(), "");
            std::printf("%s: memory grew by at most %zu MB\n", what.c_str(), watch.largestGrowth() >> 20);
        }
    }
    base::testing::setHome(top);
}

} // namespace
