// What the keys do on screens that used to lose the ring or take a key for something else: the
// ring after a lock is lifted, on a popup whose button changes, on a passcode step and a currency
// list, after a range is picked, and in the tablet's side menu. Keys alone, as a keyboard user
// goes.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/host/LaunchRequest.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SignInClient.h"
#include "platform/services/tests/FakeCloud.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include "backup/CloudBackupSettingManager.h"
#include "backup/RestoreBackedUpData.h"
#include "backup/screens/LoginController.h"
#include "interface/AppThemeConfig.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/Passcode.h"
#include "settings/screens/tests/PasscodeTestSupport.h"
#include "shell/tests/ShellKeysFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RepeatType.h"

namespace keysthroughthescreens {

class KeysThroughTheScreensTest : public ShellKeysTestOf<ShellPasscodeLaunchTest> {
protected:
    const char* phone = "iPhone 6";
    const char* tablet = "iPad";
    // To Email Transactions' popup from Home.
    std::vector<std::string> toEmail(std::vector<std::string> more)
    {
        std::vector<std::string> steps { "Settings", "row:Utilities", "row:Email Transactions" };
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    }
    // Whether a label in `view`'s tree reads `text`.
    static bool shows(ui::View& view, const std::string& text)
    {
        if (auto* label = dynamic_cast<ui::Label*>(&view); label && label->text() == text)
            return true;
        for (const auto& subview : view.subviews()) {
            if (shows(*subview, text))
                return true;
        }
        return false;
    }
};

// Used to go wrong: with the code typed, Home showed with no ring at all, though the keys had
// brought the user there.
TEST_F(KeysThroughTheScreensTest, HomeRingsItsFirstControlOnceThePasscodeIsTyped)
{
    start(phone);
    ASSERT_TRUE(PasscodeStore::setPasscode("4827"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    shutDown();
    start(phone);
    driver->advance(1);
    type("4827");
    ASSERT_TRUE(waitForPasscodeChecks(*driver));
    driver->advance(1);
    ASSERT_FALSE(Passcode::instance().isLocked());
    const auto chain = focus().chain();
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(ring(), chain.front()->focusName());
}

// Used to go wrong: the first digit typed swapped the popup's Close for its Done and the ring went
// with the Close; Done takes it now.
TEST_F(KeysThroughTheScreensTest, TheAmountPopupsDoneTakesTheRingOnceAValueIsTyped)
{
    start(phone);
    driver->pressShortcut(U'n');
    driver->advance(1);
    key(ui::Key::Home);
    type(" ");
    ASSERT_TRUE(inChain("Close")) << chainNames();
    type("5");
    EXPECT_EQ(ring(), "Done");
}

// Used to go wrong: the recurring editor's Amount page showed no ring at all. It opens ringed on
// the amount the keys type into, and once a value is typed its Done ("Back", which hands the
// amount over) takes the ring, as the amount popup's Done does. Back fills the bar's height, and
// its ring lay across the bar's lower edge; it stays inside the bar now. Snapshots
// recurring-amount-back-ring-<phone|tablet>-<light|dark>.png.
TEST_F(KeysThroughTheScreensTest, TheRecurringAmountPageRingsTheAmountThenItsDone)
{
    struct Case {
        const char* device;
        const char* theme;
        const char* picture;
    };
    const Case cases[] = {
        { phone, "Tallibo Light", "phone-light" },
        { tablet, "Tallibo Dark", "tablet-dark" },
        { phone, "Tallibo Dark", "phone-dark" },
        { tablet, "Tallibo Light", "tablet-light" },
    };
    // The next test starts in the light theme again, however this one ends.
    struct LightAgain {
        ~LightAgain() { AppThemeConfig::instance().setTheme("Tallibo Light"); }
    } lightAgain;
    for (const auto& c : cases) {
        const char* device = c.device;
        SCOPED_TRACE(c.picture);
        AppThemeConfig::instance().setTheme(c.theme);
        start(device);
        SubCategoryData category;
        category.name_ = "Rent";
        ASSERT_TRUE(ExpenseCategoryControl().add(category, "").isOk());
        ExpenseData rent;
        rent.accounts_ = AccountManager().getDefaultAccount();
        rent.amount_ = base::Decimal::fromString("800");
        rent.category_ = "Rent";
        rent.date_ = base::Date(base::Clock::now().timeIntervalSince1970() - 3600);
        rent.lastRecurringDate_ = rent.date_;
        rent.recurringType_ = RepeatType::Monthly;
        rent.isRecurring_ = true;
        ASSERT_TRUE(IncomeExpDBInterface().saveExpense(rent).isOk());
        const std::vector<std::string> toList = device == phone
            ? std::vector<std::string> { "Settings", "row:Utilities", "row:Recurring Transactions",
                  "row:Recurring Income & Expense" }
            : std::vector<std::string> { "to:Menu › Accounts", "row:Utilities", "to:Utilities",
                  "row:Recurring Transactions", "row:Recurring Income & Expense" };
        ASSERT_EQ(play(toList), "");
        ASSERT_EQ(play({ "row:Jan 15, 2026 Rent · Home $800.00" }), "");
        ASSERT_EQ(ring(), "Edit › Amount, $800.00");
        key(ui::Key::Return);
        EXPECT_EQ(ring(), "Amount") << chainNames();
        type("5");
        EXPECT_EQ(ring(), "Back") << chainNames();
        // Back fills its bar's height: its ring stays inside the bar, not across its lower edge.
        auto* back = focus().focusedView();
        auto ringArea = focus().ringArea();
        ASSERT_TRUE(back && ringArea);
        ui::View* bar = back->superview();
        while (bar && bar->superview() && !dynamic_cast<ui::NavigationBar*>(bar))
            bar = bar->superview();
        ASSERT_TRUE(dynamic_cast<ui::NavigationBar*>(bar)) << "Back is not on a bar";
        EXPECT_TRUE(bar->convertRect(bar->bounds(), nullptr).contains(*ringArea)) << "the ring reaches out of the bar";
        ASSERT_TRUE(driver->snapshot(std::string("recurring-amount-back-ring-") + c.picture + ".png").isOk());
        // Enter there hands the amount typed over to the editor.
        key(ui::Key::Return);
        EXPECT_EQ(ring(), "Edit › Amount, $5.00");
        shutDown();
    }
}

// Used to go wrong: on the tablet, closing "The backup was restored." left Backup / Restore for
// Home, and the ring with it. The screen stays, with the ring on what the user left it on, and the
// backup's account is in the store.
TEST_F(KeysThroughTheScreensTest, ARestoreLeavesTheUserOnBackupRestoreWithTheRing)
{
    for (const char* device : { phone, tablet }) {
        SCOPED_TRACE(device);
        start(device);
        auto trip = AccountManager().addAccountWithName("Trip", base::Clock::now(), "EUR", 0);
        ASSERT_TRUE(trip);
        base::Status error;
        auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
        ASSERT_TRUE(bytes) << error.message();
        const auto backup = base::Paths::home() / "trip.tbk";
        std::ofstream(backup, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        ASSERT_TRUE(AccountManager().deleteAccount(trip).isOk());
        ASSERT_EQ(
            play(device == phone ? std::vector<std::string> { "Settings", "row:Utilities", "row:Backup / Restore" }
                                 : std::vector<std::string> { "to:Menu › Accounts", "row:Utilities", "to:Utilities",
                                     "row:Backup / Restore" }),
            "");
        ASSERT_EQ(ring(), "Email Backup");
        // The backup opened in the app, and its question answered Yes by the keys.
        auto url = host::importIntoInbox(backup);
        ASSERT_TRUE(url);
        (void)ui::Application::sharedApplication().openURL(*url);
        ASSERT_TRUE(waitFor([&] { return inChain("Yes"); })) << chainNames();
        ASSERT_TRUE(tabTo("Yes")) << tabbed_;
        key(ui::Key::Return);
        waitForRestore();
        ASSERT_TRUE(waitFor([&] { return inChain("Ok"); })) << chainNames();
        key(ui::Key::Return);
        EXPECT_TRUE(AccountManager().getAccountForAccountName("Trip")) << "the backup was restored";
        EXPECT_EQ(ring(), "Email Backup") << chainNames();
        shutDown();
    }
}

// Used to go wrong: once Tab had taken the ring to Back, no key brought it back to the digits.
TEST_F(KeysThroughTheScreensTest, TheDigitsOfAPasscodeStepAreAStop)
{
    start(phone);
    ASSERT_EQ(play({ "Settings", "row:Security", "row:Passcode Lock", "row:Passcode Lock", "enter" }), "");
    ASSERT_TRUE(inChain("Back")) << chainNames();
    EXPECT_EQ(ring(), "Enter New Passcode");
    key(ui::Key::Tab);
    EXPECT_EQ(ring(), "Back");
    key(ui::Key::Tab);
    EXPECT_EQ(ring(), "Enter New Passcode");
    type("48");
    auto* field = dynamic_cast<ui::TextField*>(focus().focusedView());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "48");
}

// Used to go wrong: the list opened with no ring and no mark on the account's currency, its search
// field hidden above the first row, after the list in Tab order, and typing did nothing. US Dollar
// heads the list, so the account's currency is changed by the search, by keys, and the list opened
// again must ring the new one. The store is kept from the phone's run to the tablet's.
TEST_F(KeysThroughTheScreensTest, SelectCurrencyWorksAsTheAccountsCurrencyPopupDoes)
{
    struct Case {
        const char* device;
        const char* from;
        const char* typed;
        const char* to;
        const char* name;
    };
    for (const Case& c :
        { Case { phone, "USD", "euro", "EUR", "Euro" }, Case { tablet, "EUR", "yen", "JPY", "Japanese Yen" } }) {
        SCOPED_TRACE(c.device);
        start(c.device);
        const std::string toRow = std::string("row:Select Currency, ");
        const std::vector<std::string> toSettings = c.device == phone
            ? std::vector<std::string> { "Settings", "row:Account Settings", toRow + c.from }
            : std::vector<std::string> { "to:Menu › Accounts", "row:Settings", "to:Settings", "row:Account Settings",
                  "to:Account Settings", toRow + c.from };
        ASSERT_EQ(play(toSettings), "");
        const auto chain = chainNames();
        EXPECT_LT(chain.find("Search"), chain.find("Select Currency")) << chain;
        type(c.typed);
        EXPECT_EQ(ring(), c.typed) << chainNames();
        // Down rings the first result, Enter chooses it and the screen closes.
        ASSERT_EQ(play({ "down", "enter", "wait:Account Settings", toRow + c.to }), "");
        // The ring is on the account's own currency, and that row bears the tick.
        auto* list = focus().focusedView();
        auto* row = dynamic_cast<ui::TableViewCell*>(list ? list->keyRowView() : nullptr);
        ASSERT_TRUE(row) << ring();
        EXPECT_TRUE(shows(*row, c.name)) << ring();
        const auto& tick = row->accessoryView();
        EXPECT_TRUE(tick && tick->accessibilityIdentifier() == "CurrentCurrencyTick") << ring();
        shutDown();
    }
}

// Used to go wrong: Enter on Select Period with a custom range chosen opened the range picker
// again instead of taking Done, and Escape from the picker dropped the range for This Month.
TEST_F(KeysThroughTheScreensTest, EnterOnARangePickerTakesItsDoneAndEscapeKeepsTheRange)
{
    start(phone);
    ASSERT_EQ(play(toEmail({ "to:Period, This Month", "enter", "end", "enter" })), "");
    ASSERT_TRUE(inChain("Start Date, Jan 15, 2026")) << chainNames();
    key(ui::Key::Up); // a month earlier on the first wheel: the start
    key(ui::Key::Return); // the range picker's Done
    ASSERT_TRUE(inChain("Select Period")) << chainNames();
    // Space opens the chosen range again; Escape leaves it as it was.
    type(" ");
    ASSERT_TRUE(inChain("Start Date, Jan 14, 2026")) << chainNames();
    key(ui::Key::Escape);
    ASSERT_TRUE(inChain("Select Period")) << chainNames();
    // Enter on the chosen range is Select Period's Done: the range is the export's period.
    key(ui::Key::Return);
    EXPECT_TRUE(inChain("Period, Jan 14, 2026 - Jan 15, 2026")) << chainNames();
}

// Used to go wrong: once the export period was chosen the ring was nowhere, and the next Tab went
// to Cancel. The period row, made anew for its new value, keeps the ring.
TEST_F(KeysThroughTheScreensTest, ThePeriodRowKeepsTheRingOnceAPeriodIsChosen)
{
    for (const char* device : { phone, tablet }) {
        SCOPED_TRACE(device);
        start(device);
        const std::vector<std::string> toPopup = device == phone
            ? toEmail({})
            : std::vector<std::string> { "to:Menu › Accounts", "row:Utilities", "to:Utilities",
                  "row:Email Transactions" };
        ASSERT_EQ(play(toPopup), "");
        ASSERT_EQ(play({ "to:Period, This Month", "enter", "down", "enter" }), "");
        ASSERT_TRUE(waitFor([&] { return !inChain("Select Period"); })) << chainNames();
        EXPECT_EQ(ring(), "Period, This Year") << chainNames();
        key(ui::Key::Tab);
        EXPECT_EQ(ring(), "Transaction Type, All");
        shutDown();
    }
}

// Used to go wrong: a Right arrow onto Custom opened the range sheet at once, where the next
// Enter, meant for Custom, took the sheet's Done on its Start Date.
TEST_F(KeysThroughTheScreensTest, ArrowsOntoCustomOpenNoSheetEnterDoes)
{
    start(phone);
    ASSERT_EQ(play({ "Reports", "row:Timeline Reports", "to:Week", "right", "right", "right" }), "");
    EXPECT_FALSE(inChain("Done")) << chainNames();
    EXPECT_EQ(ring(), "Custom");
    key(ui::Key::Return);
    ASSERT_TRUE(inChain("Done")) << chainNames();
    // The sheet opens on its Start Date; Enter there is the sheet's Done, and the range holds.
    EXPECT_EQ(ring(), "Start Date, Jan 15, 2026");
    key(ui::Key::Up);
    key(ui::Key::Return);
    EXPECT_FALSE(inChain("Done")) << chainNames();
    EXPECT_EQ(ring(), "Custom");
}

// Used to go wrong: Tab into the side menu rang the row the arrows had left, not the current
// screen's, and two rows showed marked.
TEST_F(KeysThroughTheScreensTest, TheSideMenuRingsTheCurrentScreensRow)
{
    start(tablet);
    ASSERT_EQ(play({ "to:Menu › Accounts", "row:Reports", "to:Menu" }), "");
    EXPECT_EQ(ring(), "Menu › Reports");
    key(ui::Key::Up);
    key(ui::Key::Up);
    ASSERT_EQ(ring(), "Menu › History");
    ASSERT_TRUE(tabTo("Menu")) << tabbed_;
    EXPECT_EQ(ring(), "Menu › Reports");
}

// Signed in to a fake Drive before each start, with no automatic backup to race the keys.
class DriveRestoreByKeysTest : public KeysThroughTheScreensTest {
protected:
    void signInBeforeStart()
    {
        cloud.configureSettings();
        fake::Browser browser;
        auto outcome = services::SignInClient().signInAndWait("");
        ASSERT_FALSE(outcome.error) << outcome.error->message;
    }

    void TearDown() override
    {
        KeysThroughTheScreensTest::TearDown();
        LoginController::instance().reset();
        services::ServiceSettings::reset();
    }

    fake::Cloud cloud;
};

// Used to go wrong: closing "The backup was restored." could leave the screen, and the ring with
// it, and the pane's round buttons were named by their code ids. A Drive backup made and restored
// by the keys alone: Backup Now, the Restore pane by the arrows, Enter on the backup asks (the ring
// on the safe answer, as every question), Yes restores, and closing the message leaves the screen
// as it was with the ring on the backup that was restored. The Drive keeps the phone's backup for
// the tablet's run, whose own is then the newest of two.
TEST_F(DriveRestoreByKeysTest, ABackupRestoredFromTheDriveKeepsTheRingOnIt)
{
    struct Case {
        const char* device;
        std::vector<std::string> toScreen;
    };
    const Case cases[] = {
        { phone, { "Settings", "row:Security", "row:Automatic Backup Service" } },
        { tablet, { "to:Menu › Accounts", "row:Security", "to:Security", "row:Automatic Backup Service" } },
    };
    int uploads = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        signInBeforeStart();
        CloudBackupSettingManager::setBackupDay(CloudBackupSettingManager::kNoAutomaticBackup);
        start(c.device);
        ASSERT_TRUE(AccountManager().addAccountWithName("Trip", base::Clock::now(), "EUR", 0));
        ASSERT_EQ(play(c.toScreen), "");
        EXPECT_EQ(ring(), "Backup") << "the screen opens on its Backup / Restore switch";
        ASSERT_EQ(play({ "Backup Now" }), "");
        ASSERT_TRUE(waitFor([&] { return cloud.uploads() == uploads + 1; }));
        ++uploads;
        ASSERT_TRUE(AccountManager().deleteAccount(AccountManager().getAccountForAccountName("Trip")).isOk());

        ASSERT_EQ(play({ "to:Backup", "right" }), "");
        ASSERT_EQ(ring(), "Restore");
        // The Restore pane asks the Drive for its backups: their rows come once it has answered
        // ("Backups on the Drive: "), which a loaded machine may take a while to do.
        ASSERT_TRUE(waitFor([&] {
            for (auto* stop : focus().chain()) {
                if (stop->focusName().starts_with("Restore TalliboBackup, "))
                    return true;
            }
            return false;
        })) << chainNames();
        key(ui::Key::Tab);
        const std::string backup = ring();
        EXPECT_TRUE(backup.starts_with("Restore TalliboBackup, ")) << backup;
        key(ui::Key::Return);
        ASSERT_TRUE(waitFor([&] { return inChain("Yes"); })) << chainNames();
        EXPECT_EQ(ring(), "No");
        ASSERT_TRUE(tabTo("Yes")) << tabbed_;
        key(ui::Key::Return);
        waitForRestore();
        ASSERT_TRUE(waitFor([&] { return inChain("Ok"); })) << chainNames();
        ASSERT_EQ(ring(), "Ok");
        key(ui::Key::Return);
        EXPECT_TRUE(AccountManager().getAccountForAccountName("Trip")) << "the backup was restored";
        EXPECT_EQ(ring(), backup) << chainNames();
        EXPECT_TRUE(inChain("Signout") && inChain("Restore")) << "the screen went: " << chainNames();
        shutDown();
        LoginController::instance().reset();
        services::ServiceSettings::reset();
    }
}

} // namespace keysthroughthescreens
