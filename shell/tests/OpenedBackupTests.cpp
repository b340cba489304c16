// A backup file opened in the app: the question (never beneath the lock), the restore behind its
// progress view with the recurring passes held off, and what the user is told.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <signal.h>
#include <sys/resource.h>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Predicate.h"
#include "platform/host/Driver.h"
#include "platform/host/LaunchRequest.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SignInClient.h"
#include "platform/services/tests/FakeCloud.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "backup/CloudBackupSettingManager.h"
#include "backup/RestoreBackedUpData.h"
#include "backup/screens/CloudBackupViewController.h"
#include "backup/screens/ImportExportBackupViewController.h"
#include "backup/screens/LoginController.h"
#include "backup/screens/RestoreBackupProcess.h"
#include "backup/screens/RestoreProgressView.h"
#include "backup/tests/BackupTestSupport.h"
#include "backup/tests/ZipTestSupport.h"
#include "recurring/RecurringPassGate.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/Passcode.h"
#include "settings/screens/tests/PasscodeTestSupport.h"
#include "shell/PurseAppDelegate.h"
#include "shell/PurseAppStoreStack.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/PurseAppModel.h"
#include "store/StoreContext.h"

namespace {

constexpr const char* kQuestion
    = "Are you sure, you want to Restore Backup data ? Restoring data will add more accounts from the backup";
// What the user reads once a restore has ended, as it went.
constexpr const char* kRestored = "The backup was restored.";

class OpenedBackupTest : public ShellPasscodeLaunchTest {
protected:
    void SetUp() override
    {
        ShellPasscodeLaunchTest::SetUp();
        launch();
    }

    void launch()
    {
        ShellLaunchTest::launch("iPhone 6");
        waitForBackgroundWork();
    }

    // The backup as the app makes it, kept outside the app's folders under `name`.
    std::filesystem::path makeBackup(const std::string& name)
    {
        base::Status error;
        auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
        auto path = base::Paths::home() / name;
        if (!bytes) {
            ADD_FAILURE() << "the backup " << name << " could not be made: " << error.message();
            return path;
        }
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        return path;
    }

    // Opens `file` as the desktop does (a private copy in the Inbox); answers the copy's URL, or
    // nothing, and the test failed, when the file could not be copied there.
    std::string open(const std::filesystem::path& file)
    {
        ui::RefusedFile refused;
        auto url = host::importIntoInbox(file, &refused);
        if (!url) {
            ADD_FAILURE() << file << " was not copied into the Inbox (reason " << int(refused.reason)
                          << "; the log says why)";
            return {};
        }
        EXPECT_FALSE(ui::Application::sharedApplication().openURL(*url));
        driver->pumpUntilIdle();
        return *url;
    }

    // Pumps the main queue until the log holds `text`, for at most 30 s; whether it came.
    bool waitForLogLine(const std::string& text)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(base::Paths::logs() / std::string(base::Log::fileName()));
            std::string log { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
            if (log.find(text) != std::string::npos)
                return true;
            driver->pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static std::set<std::string> accountNames()
    {
        std::set<std::string> names;
        for (const auto& account : AccountManager().getAccountList())
            names.insert(account->text("name"));
        return names;
    }
};

// A backup of an account that was deleted since comes back, with its expense, after "Yes"; the
// Inbox copy goes, the user's own file stays, and the user is told.
TEST_F(OpenedBackupTest, YesRestoresTheBackupAndSaysSo)
{
    auto trip = AccountManager().addAccountWithName("Trip", base::Clock::now(), "EUR", 0);
    ASSERT_TRUE(trip);
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        base::Decimal::fromString("12.5").value(), "Food", base::Clock::now(), "None", "", nullptr, trip));
    ASSERT_TRUE(delegate->saveContext().isOk());
    auto backup = makeBackup("Trip backup.TBK");
    ASSERT_TRUE(AccountManager().deleteAccount(trip).isOk());
    ASSERT_EQ(accountNames(), (std::set<std::string> { "Home" }));

    auto url = open(backup);
    ASSERT_TRUE(driver->find(kQuestion)) << "an upper-case extension is a backup too";
    ASSERT_TRUE(driver->tap("Yes"));
    driver->pumpUntilIdle();
    waitForRestore();

    EXPECT_EQ(accountNames(), (std::set<std::string> { "Home", "Trip" }));
    auto restored = AccountManager().getAccountForAccountName("Trip");
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->decimal("totalExpense").toString(), "12.5");
    ASSERT_TRUE(driver->find(kRestored));
    ASSERT_TRUE(driver->tap("Ok"));
    EXPECT_FALSE(std::filesystem::exists(*host::pathFromFileURL(url))) << "the Inbox copy goes";
    EXPECT_TRUE(std::filesystem::exists(backup)) << "the user's own file stays";
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped")) << "no work files are left";
    EXPECT_FALSE(RestoreBackupProcess::instance().progressView());
}

// Accounts that came in under a new name are named in the alert.
TEST_F(OpenedBackupTest, RenamedAccountsAreNamedInTheAlert)
{
    auto savings = AccountManager().addAccountWithName("Savings", base::Clock::now(), "EUR", 0);
    ASSERT_TRUE(savings);
    ASSERT_TRUE(delegate->saveContext().isOk());
    auto backup = makeBackup("Savings.tbk");
    // The live account now has another identity under the same name.
    ASSERT_TRUE(AccountManager().deleteAccount(savings).isOk());
    ASSERT_TRUE(AccountManager().addAccountWithName("Savings", base::Clock::now(), "EUR", 0));
    ASSERT_TRUE(delegate->saveContext().isOk());

    open(backup);
    ASSERT_TRUE(driver->tap("Yes"));
    waitForRestore();
    EXPECT_EQ(accountNames(), (std::set<std::string> { "Home", "Savings", "Savings (2)" }));
    const std::string expected = "The backup was restored.\n\nThe account \"Savings\" was restored as \"Savings (2)\".";
    EXPECT_TRUE(driver->find(expected)) << driver->dumpTree();
    ASSERT_TRUE(driver->tap("Ok"));
}

// A backup opened from elsewhere whose names hold bytes that are not UTF-8 put them in the store
// as they came, without a word. They come in as valid text, and the alert says so, once.
TEST_F(OpenedBackupTest, NamesThatAreNotValidTextComeInValidAndTheAlertSaysSo)
{
    const std::string name("Tr\xEFp \xFF\x00", 7);
    auto trip = AccountManager().addAccountWithName(name, base::Clock::now(), "EUR", 0);
    ASSERT_TRUE(trip);
    ASSERT_TRUE(delegate->saveContext().isOk());
    auto backup = makeBackup("Trip.tbk");
    ASSERT_TRUE(AccountManager().deleteAccount(trip).isOk());
    ASSERT_TRUE(delegate->saveContext().isOk());

    open(backup);
    ASSERT_TRUE(driver->tap("Yes"));
    waitForRestore();
    EXPECT_EQ(accountNames(), (std::set<std::string> { "Home", "Tr\xEF\xBF\xBDp \xEF\xBF\xBD" }));
    const std::string expected
        = "The backup was restored.\n\nSome names or notes in the backup held characters that are "
          "not valid text; they were replaced or left out.";
    EXPECT_TRUE(driver->find(expected)) << driver->dumpTree();
    ASSERT_TRUE(driver->tap("Ok"));
}

// While a recurring pass runs the restore waits for it, behind its progress view; then it runs.
// The restore's worker is looked at once it says it waits at the pass's gate, however long a loaded
// machine takes to run it that far.
TEST_F(OpenedBackupTest, TheRestoreAndTheRecurringPassesDoNotOverlap)
{
    auto backup = makeBackup("Home.tbk");
    open(backup);
    // Tracing as it was once the test ends: the tests after it read traces of their own.
    struct TracingAsItWas {
        bool was = base::Log::tracing();
        ~TracingAsItWas() { base::Log::setTracing(was); }
    } tracingAsItWas;
    base::Log::setTracing(true);
    std::optional<RecurringPassGate> pass = RecurringPassGate::enter();
    ASSERT_TRUE(driver->tap("Yes"));
    ASSERT_TRUE(waitForLogLine("Waiting for a recurring pass to end")) << "the restore did not wait for the pass";
    ASSERT_TRUE(RestoreBackupProcess::instance().isRestoring()) << "it waits for the pass";
    auto progress = RestoreBackupProcess::instance().progressView();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->superview()) << "the progress shows over the window meanwhile";
    EXPECT_TRUE(progress->isSpinning());
    EXPECT_EQ(progress->stepText(), "Reading the backup");
    pass.reset();
    waitForRestore();
    EXPECT_FALSE(RestoreBackupProcess::instance().isRestoring());
    EXPECT_TRUE(driver->find(kRestored));
    ASSERT_TRUE(driver->tap("Ok"));
}

// Ctrl+N used to open the add screen behind the restore's progress view: the view was laid over
// the window without holding the keys. While it shows no key starts anything behind it.
TEST_F(OpenedBackupTest, NoKeyStartsAnythingBehindTheRestoresProgressView)
{
    auto backup = makeBackup("Home.tbk");
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        base::Decimal(5), "Food", base::Clock::now(), "None", "", nullptr, root().defaultAccount()));
    ASSERT_TRUE(delegate->saveContext().isOk());
    auto behind = [this] {
        auto* presented = root().presentedViewController();
        data::FetchRequest request { "Expense" };
        base::Status error;
        auto expenses = StoreContext::get()->executeFetchEx(request, error).size();
        std::string names;
        for (const auto& name : accountNames())
            names += " " + name;
        return std::string("presented ") + (presented ? presented->title() : "none") + ", expenses "
            + std::to_string(expenses) + ", accounts" + names;
    };
    const auto before = behind();

    // The restore waits for a recurring pass, behind its progress view, while the keys come.
    open(backup);
    std::optional<RecurringPassGate> pass = RecurringPassGate::enter();
    ASSERT_TRUE(driver->tap("Yes"));
    for (int turn = 0; turn < 20 && !RestoreBackupProcess::instance().progressView(); ++turn) {
        driver->advance(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto progress = RestoreBackupProcess::instance().progressView();
    ASSERT_TRUE(progress);
    auto* window = progress->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(&window->keyboardFocus().scope(), progress.get()) << "the progress view does not hold the keys";

    driver->pressShortcut(U'n');
    driver->pumpUntilIdle();
    EXPECT_EQ(behind(), before) << "after Ctrl+N";
    for (auto key : { ui::Key::Return, ui::Key::Escape, ui::Key::Tab }) {
        driver->pressKey(key);
        driver->pumpUntilIdle();
        EXPECT_EQ(behind(), before) << "after key " << int(key);
    }
    (void)driver->typeText("7");
    driver->pumpUntilIdle();
    EXPECT_EQ(behind(), before) << "after a digit";
    EXPECT_TRUE(RestoreBackupProcess::instance().isRestoring());
    EXPECT_TRUE(progress->superview()) << "a key took the progress view away";

    pass.reset();
    waitForRestore();
    EXPECT_TRUE(driver->find(kRestored));
    ASSERT_TRUE(driver->tap("Ok"));
}

// Started with a backup to open, the app asked its question before its own window was made key:
// the window under the dimmed question took the keys, so Tab walked the Home screen, Space opened
// its Accounts screen and Return did nothing to the question. The question keeps the keys: it
// opens with the ring on its bold button, No, Tab stays among its buttons, and Escape answers No.
TEST_F(OpenedBackupTest, AQuestionAskedAtTheStartHoldsTheKeys)
{
    auto backup = makeBackup("Start.tbk");
    shutDown();
    auto url = host::importIntoInbox(backup);
    ASSERT_TRUE(url);
    ui::LaunchOptions options;
    options.url = *url;
    ShellLaunchTest::launch("iPhone 6", options);
    waitForBackgroundWork();
    driver->advance(1);
    ASSERT_TRUE(driver->find(kQuestion)) << "nothing was asked";

    auto* key = ui::Screen::main().keyWindow();
    ASSERT_TRUE(key);
    ASSERT_NE(key, root().view()->window()) << "the window under the question has the keys";
    auto focusedName = [] {
        auto* focused = ui::Screen::main().keyWindow()->keyboardFocus().focusedView();
        return focused ? focused->accessibilityLabel() : std::string("(nothing)");
    };
    EXPECT_EQ(focusedName(), "No") << "the question did not open on its bold button";
    std::string visited;
    for (int i = 0; i < 3; ++i) {
        driver->pressKey(ui::Key::Tab);
        visited += focusedName() + ";";
    }
    EXPECT_EQ(visited, "Yes;No;Yes;");
    EXPECT_FALSE(root().presentedViewController()) << "a key reached the screens under the question";

    driver->pressKey(ui::Key::Escape);
    driver->advance(1);
    EXPECT_FALSE(driver->find(kQuestion)) << "Escape did not answer the question";
    EXPECT_FALSE(RestoreBackupProcess::instance().isRestoring()) << "Escape answered Yes";
    EXPECT_FALSE(std::filesystem::exists(*host::pathFromFileURL(*url))) << "the answer No leaves the Inbox copy";
    EXPECT_EQ(ui::Screen::main().keyWindow(), root().view()->window()) << "the keys did not come back";
}

// Opening a backup while "The backup was restored." was still up stacked the next question and,
// after its restore, a second copy of the message on it: after four restores four Oks were needed,
// and the screen darkened with each. The same message replaces the one up.
TEST_F(OpenedBackupTest, ASecondRestoreLeavesOneMessageToAcknowledge)
{
    auto backup = makeBackup("Twice.tbk");
    auto alertWindows = [] {
        std::size_t count = 0;
        for (const auto& shown : ui::Screen::main().windows())
            count += shown->windowLevel() >= ui::kWindowLevelAlert ? 1 : 0;
        return count;
    };
    for (int restore = 1; restore <= 3; ++restore) {
        open(backup);
        ASSERT_TRUE(driver->tap("Yes")) << "restore " << restore;
        driver->pumpUntilIdle();
        waitForRestore();
        driver->advance(1);
        EXPECT_EQ(alertWindows(), 1u) << "after restore " << restore;
    }
    ASSERT_TRUE(driver->tap("Ok"));
    driver->advance(1);
    EXPECT_EQ(alertWindows(), 0u) << "one Ok left messages up";
    EXPECT_FALSE(driver->find(kRestored));
}

// The rows of `entity` in the app's store.
std::int64_t rowCount(const char* entity)
{
    base::Status error;
    auto count = StoreContext::get()->countForFetchRequest(data::FetchRequest(entity), error);
    EXPECT_TRUE(count) << error.message();
    return count.value_or(-1);
}

// A store file of some other program's model at `version`, with our tables or without them.
std::string storeOfAnotherModel(const std::filesystem::path& folder, int version, bool ourTables)
{
    auto model = std::make_shared<data::Model>(version);
    if (ourTables)
        PurseAppModel::addEntities(*model);
    model->addEntity("Stranger").attribute("secret", data::AttributeType::Text);
    EXPECT_TRUE(model->finish().isOk());
    const auto path = folder / ("model" + std::to_string(version) + ".sqlite");
    const auto copy = folder / ("copy" + std::to_string(version) + ".sqlite");
    base::Status error;
    {
        auto store = data::Store::open(path, model, error);
        EXPECT_TRUE(store) << error.message();
        if (!store)
            return {};
        auto context = data::Context::make(store);
        context->insertNewObject("Stranger")->setValue("secret", "x");
        EXPECT_TRUE(context->save().isOk());
        EXPECT_TRUE(store->copySnapshot(copy, data::Overwrite::Yes).isOk());
    }
    return backuptest::readBytes(copy);
}

// Every refused restore used to say "Restore not successful! Please try again.", whatever the
// cause, and trying again helps only when another program held the data. Each kind of bad backup
// is told by its cause, and leaves the store as it was.
TEST_F(OpenedBackupTest, EachRefusedBackupIsToldByItsCauseAndChangesNothing)
{
    // A backup holding an account the live store lacks, so that its merge must write.
    auto trip = AccountManager().addAccountWithName("Trip", base::Clock::now(), "EUR", 0);
    ASSERT_TRUE(trip);
    ASSERT_TRUE(delegate->saveContext().isOk());
    const auto good = makeBackup("Good.tbk");
    ASSERT_TRUE(AccountManager().deleteAccount(trip).isOk());
    const std::string goodBytes = backuptest::readBytes(good);
    const std::string store = backuptest::readMember(good, "BPurseApp.sqlite");
    ASSERT_GT(store.size(), 4096u);
    const auto work = base::Paths::home() / "work";
    std::filesystem::create_directories(work);

    // Every member's checksum in the archive's directory made wrong: a byte flipped in the packed
    // data could as well land in the store inside, which is then the damage found first.
    std::string damagedArchive = goodBytes;
    for (auto at = damagedArchive.find("PK\x01\x02"); at != std::string::npos && at + 20 <= damagedArchive.size();
         at = damagedArchive.find("PK\x01\x02", at + 4))
        damagedArchive[at + 16] ^= 0x5a;
    // The zip bomb's member says how large it is, which is past the bound of a member.
    const auto bomb = work / "bomb.tbk";
    backuptest::makeZeroBomb(bomb, "BPurseApp.sqlite", RestoreBackedUpData::kMaxMemberSize + (1 << 20));

    // A damaged store that keeps SQLite's 16 bytes of magic, the rest random (the bytes of its
    // "version" past ours), and a store of ours whose header says a newer version while its pages
    // are damaged: the header's version once called both the work of a newer version.
    std::string randomAfterMagic(std::string("SQLite format 3\0", 16));
    for (std::uint32_t seed = 2463534242u; randomAfterMagic.size() < 8192;) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        randomAfterMagic.push_back(char(seed & 0xff));
    }
    std::string randomWithoutVersion = randomAfterMagic;
    randomWithoutVersion.replace(60, 4, std::string(4, '\0'));
    const std::string newerVersion("\x00\x00\x10\x00", 4);
    randomAfterMagic.replace(60, 4, newerVersion);
    std::string damagedNewer = store;
    damagedNewer.replace(60, 4, newerVersion);
    for (std::size_t at = 4096; at < damagedNewer.size(); ++at)
        damagedNewer[at] = char(0xa5);
    // A zip archive with no member: the end of a directory that lists nothing.
    const std::string emptyArchive = std::string("PK\x05\x06", 4) + std::string(18, '\0');

    struct Case {
        const char* name;
        std::vector<backuptest::ZipEntry> members; // the archive, unless `bytes` or `file` is given
        std::string bytes;
        std::filesystem::path file;
        const char* words;
    };
    const std::vector<Case> cases = {
        { "not a zip archive", {}, "some text, not a zip archive", {},
            "Restore not successful: this file is not a Tallibo backup (it is not a zip archive). Your data was "
            "not changed." },
        { "names that leave the folder", { { "../../BPurseApp.sqlite", store } }, {}, {},
            "Restore not successful: the backup holds files named to be written outside its folder, which no "
            "Tallibo backup does, so nothing of it was unpacked. Your data was not changed." },
        { "a member no backup has", { { "BPurseApp.sqlite", store }, { "run.sh", "rm -rf ~" } }, {}, {},
            "Restore not successful: this file holds other files than a Tallibo backup does. Your data was not "
            "changed." },
        { "too large", {}, {}, bomb,
            "Restore not successful: the backup is larger than a Tallibo backup can be. Your data was not "
            "changed." },
        { "too many members",
            { { "BPurseApp.sqlite", store }, { "BPurseApp.sqlite-wal", "" }, { "BPurseApp.sqlite-shm", "" },
                { "PurseApp.sqlite", store }, { "PurseApp.sqlite-wal", "" }, { "PurseApp.sqlite-shm", "" },
                { "BPurseApp.sqlite", store } },
            {}, {},
            "Restore not successful: the backup holds more files than a Tallibo backup does. Your data was not "
            "changed." },
        { "a damaged archive", {}, damagedArchive, {},
            "Restore not successful: the backup file is damaged. Your data was not changed. If you have another "
            "copy of this backup, restore that one." },
        { "a damaged store", { { "BPurseApp.sqlite", store.substr(0, store.size() / 2) } }, {}, {},
            "Restore not successful: the data in the backup is damaged. Your data was not changed. If you have "
            "another copy of this backup, restore that one." },
        { "a store that is not one", { { "BPurseApp.sqlite", std::string(8192, 'x') } }, {}, {},
            "Restore not successful: the data in the backup is damaged. Your data was not changed. If you have "
            "another copy of this backup, restore that one." },
        { "another program's store", { { "BPurseApp.sqlite", storeOfAnotherModel(work, 1, false) } }, {}, {},
            "Restore not successful: the backup holds another program's data, not Tallibo's. Your data was not "
            "changed." },
        { "a store of a newer version",
            { { "BPurseApp.sqlite", storeOfAnotherModel(work, PurseAppModel::kVersion + 1, true) } }, {}, {},
            "Restore not successful: a newer version of Tallibo made this backup. Your data was not changed. "
            "Please update Tallibo, then restore the backup again." },
        { "random bytes behind SQLite's magic", { { "BPurseApp.sqlite", randomAfterMagic } }, {}, {},
            "Restore not successful: the data in the backup is damaged. Your data was not changed. If you have "
            "another copy of this backup, restore that one." },
        { "random bytes behind SQLite's magic, no version among them", { { "BPurseApp.sqlite", randomWithoutVersion } },
            {}, {},
            "Restore not successful: the data in the backup is damaged. Your data was not changed. If you have "
            "another copy of this backup, restore that one." },
        { "a damaged store whose header says a newer version", { { "BPurseApp.sqlite", damagedNewer } }, {}, {},
            "Restore not successful: the data in the backup is damaged. Your data was not changed. If you have "
            "another copy of this backup, restore that one." },
        { "an empty zip archive", {}, emptyArchive, {},
            "Restore not successful: this zip archive is empty, so it holds no backup. Your data was not changed." },
    };
    const auto before = accountNames();
    const auto expenses = rowCount("Expense");
    for (const auto& c : cases) {
        auto path = c.file;
        if (path.empty()) {
            path = work / (std::string(c.name) + ".tbk");
            if (c.members.empty())
                backuptest::writeBytes(path, c.bytes);
            else
                backuptest::makeZip(path, c.members);
        }
        open(path);
        ASSERT_TRUE(driver->tap("Yes")) << c.name;
        waitForRestore();
        EXPECT_TRUE(driver->find(c.words)) << c.name << "\n" << driver->dumpTree();
        ASSERT_TRUE(driver->tap("Ok")) << c.name;
        EXPECT_EQ(accountNames(), before) << c.name;
        EXPECT_EQ(rowCount("Expense"), expenses) << c.name;
        EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped")) << c.name;
    }

    // Another program holds the store's write lock past the bound a write waits: trying again
    // once it is done can help, and the words say so.
    {
        const auto bound = data::Store::writeWaitBound();
        data::Store::setWriteWaitBound(std::chrono::milliseconds(200));
        base::Status error;
        auto otherStore = data::Store::open(PurseAppStoreStack::storePath(), PurseAppModel::model(), error);
        ASSERT_TRUE(otherStore) << error.message();
        auto other = data::Context::make(otherStore);
        ASSERT_TRUE(other->insertNewObject("UserDetails")); // holds the write lock until rolled back
        open(good);
        ASSERT_TRUE(driver->tap("Yes"));
        waitForRestore();
        EXPECT_TRUE(driver->find("Restore not successful: another program is holding your data. Your data was not "
                                 "changed. Please try again when it is done."))
            << driver->dumpTree();
        ASSERT_TRUE(driver->tap("Ok"));
        other->rollback();
        data::Store::setWriteWaitBound(bound);
    }
    EXPECT_EQ(accountNames(), before);

    // The same backup, once the lock is gone, goes in.
    open(good);
    ASSERT_TRUE(driver->tap("Yes"));
    waitForRestore();
    EXPECT_TRUE(driver->find(kRestored)) << driver->dumpTree();
    ASSERT_TRUE(driver->tap("Ok"));
    EXPECT_EQ(accountNames(), (std::set<std::string> { "Home", "Trip" }));

    // A backup whose rows would take an account's totals past the largest amount ended in "Please
    // try again", which cannot help: the words say which account's totals would be too large. The
    // live Home and the backup's Home each hold an income of the largest amount, of their own.
    struct Rows : backuptest::LiveStoreTest {
        using LiveStoreTest::transaction;
    };
    const char* const kLargest = "99999999999999999999999999999999999999"; // 38 digits
    const double yesterday = base::Clock::now().timeIntervalSince1970() - 24 * 3600;
    auto live = StoreContext::get();
    ASSERT_TRUE(live);
    auto home = AccountManager().getAccountForAccountName("Home");
    ASSERT_TRUE(home);
    live->performAndWait([&] { Rows::transaction(*live, "Income", home, kLargest, "Salary", yesterday, "live-big"); });
    ASSERT_TRUE(live->save().isOk());
    const auto largest = work / "largest.sqlite";
    ASSERT_TRUE(live->store()->copySnapshot(largest, data::Overwrite::Yes).isOk());
    {
        base::Status error;
        auto backupStore = data::Store::open(largest, PurseAppModel::model(), error);
        ASSERT_TRUE(backupStore) << error.message();
        auto backup = data::Context::make(backupStore);
        auto backupHome = backup->existingObject("Account", home->id());
        ASSERT_TRUE(backupHome);
        // The backup's Home holds its own income alone: either alone is within the bound.
        data::FetchRequest request { "Income" };
        request.setPredicate(data::Predicate::format("unixTimeStamp == %@", { std::string("live-big") }));
        for (const auto& row : backup->executeFetchEx(request, error))
            backup->deleteObject(row);
        ASSERT_TRUE(Rows::transaction(*backup, "Income", backupHome, kLargest, "Salary", yesterday, "backup-big"));
        ASSERT_TRUE(backup->save().isOk());
        ASSERT_TRUE(backupStore->copySnapshot(work / "largest-copy.sqlite", data::Overwrite::Yes).isOk());
    }
    const auto tooLarge = work / "Largest.tbk";
    backuptest::makeZip(tooLarge, { { "BPurseApp.sqlite", backuptest::readBytes(work / "largest-copy.sqlite") } });
    const auto incomes = rowCount("Income");
    open(tooLarge);
    ASSERT_TRUE(driver->tap("Yes"));
    waitForRestore();
    EXPECT_TRUE(driver->find("Restore not successful: with the backup's transactions, the totals of the account "
                             "\"Home\" would be larger than the largest amount Tallibo can keep. Your data was not "
                             "changed."))
        << driver->dumpTree();
    ASSERT_TRUE(driver->tap("Ok"));
    EXPECT_EQ(rowCount("Income"), incomes);
}

// The question waits for the unlock: beneath the lock it would be answered by nobody.
TEST_F(OpenedBackupTest, TheQuestionWaitsUntilTheAppIsUnlocked)
{
    ASSERT_TRUE(PasscodeStore::setPasscode("2580"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    Passcode::instance().validateApplicationPasscodeSettings();
    driver->pumpUntilIdle();
    ASSERT_TRUE(Passcode::instance().isLocked());
    auto backup = makeBackup("Locked.tbk");
    open(backup);
    EXPECT_FALSE(driver->find(kQuestion)) << "nothing is asked while locked";
    ASSERT_TRUE(driver->typeText("2580").isOk());
    ASSERT_TRUE(waitForPasscodeChecks(*driver));
    driver->advance(1);
    driver->pumpUntilIdle();
    ASSERT_FALSE(Passcode::instance().isLocked());
    EXPECT_TRUE(driver->find(kQuestion));
    ASSERT_TRUE(driver->tap("No"));
}

// The question reads in the user's language on both roads to a restore: a backup opened in the
// app (whose "Yes" used to stay in English) and one downloaded from the Drive.
TEST_F(OpenedBackupTest, TheQuestionIsTranslatedOnBothRoads)
{
    auto resources = base::Paths::home() / "resources";
    std::filesystem::create_directories(resources);
    for (const char* shared : { "images", "interfaces", "theme_colors.json", "sounds" })
        std::filesystem::create_symlink((base::testing::sourceFolder() / "resources") / shared, resources / shared);
    std::ofstream(resources / "Localizable.json") << R"({"Yes": "Ja", "No": "Nein"})";
    base::Paths::setEnvironment("TALLIBO_RESOURCES", resources);
    struct Unset {
        ~Unset() { base::Paths::setEnvironment("TALLIBO_RESOURCES", ""); }
    } unset;

    auto backup = makeBackup("Translated.tbk");
    const std::pair<const char*, std::function<void()>> roads[] = {
        { "opened in the app", [&] { open(backup); } },
        { "downloaded",
            [&] {
                auto download = base::Paths::home() / "Downloaded.tbk";
                std::filesystem::copy_file(backup, download, std::filesystem::copy_options::overwrite_existing);
                RestoreBackupProcess::instance().restore(download);
                driver->pumpUntilIdle();
            } },
    };
    for (const auto& [name, ask] : roads) {
        ask();
        ASSERT_TRUE(driver->find(kQuestion)) << name;
        EXPECT_FALSE(driver->find("Yes")) << name;
        EXPECT_FALSE(driver->find("No")) << name;
        ASSERT_TRUE(driver->find("Nein")) << name;
        ASSERT_TRUE(driver->tap("Ja")) << name;
        driver->pumpUntilIdle();
        waitForRestore();
        ASSERT_TRUE(driver->find(kRestored)) << name;
        ASSERT_TRUE(driver->tap("Ok")) << name;
    }
}

// The process may write no file past `bytes` while it lives, as a full disk stops writes: a write
// past it fails (EFBIG) instead of ending the process.
class FullDisk {
public:
    explicit FullDisk(std::uintmax_t bytes)
    {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &original_), 0);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = original_;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FullDisk()
    {
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &original_), 0);
        signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    struct rlimit original_ { };
    void (*previous_)(int) = nullptr;
};

// Used to go wrong: a backup opened while the disk was full was dropped without a word (only the
// log said why), and the alerts of a backup or a restore that the full disk stopped said only
// that they failed. Each now says that the disk is full, and nothing changed.
TEST_F(OpenedBackupTest, AFullDiskIsNamedWhenAnOpenedFileABackupOrARestoreFails)
{
    auto backup = makeBackup("Good.tbk");
    const auto big = base::Paths::home() / "big.tbk";
    std::ofstream(big) << "archive";
    std::filesystem::resize_file(big, 4 << 20); // sparse: no disk is spent
    const auto before = accountNames();

    // 1. The file handed to the running app (a second start, the desktop): its copy into the
    //    Inbox fails.
    {
        FullDisk full(64 << 10);
        host::LaunchRequest { host::LaunchRequest::Kind::OpenFile, big.string() }.deliver();
    }
    driver->pumpUntilIdle();
    EXPECT_TRUE(driver->find("\"big.tbk\" could not be opened: the disk is full.")) << driver->dumpTree();
    ASSERT_TRUE(driver->tap("Ok"));
    EXPECT_TRUE(std::filesystem::is_empty(base::Paths::inbox())) << "no part of the copy is left";

    // 2. The e-mail backup: its snapshot cannot be written.
    auto screen = std::make_shared<ImportExportBackupViewController>();
    (void)screen->view();
    {
        FullDisk full(16 << 10);
        screen->exportBackup();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (screen->isExporting() && std::chrono::steady_clock::now() < deadline) {
            driver->pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    driver->pumpUntilIdle();
    const std::string backupFailure = "The backup could not be made because the disk is full, so nothing was sent.";
    EXPECT_TRUE(driver->find(backupFailure)) << driver->dumpTree();
    ASSERT_TRUE(driver->tap("Ok"));

    // 3. A restore: its private copy of the backup cannot be written.
    open(backup);
    {
        FullDisk full(16 << 10);
        ASSERT_TRUE(driver->tap("Yes"));
        waitForRestore();
    }
    const std::string restoreFailure
        = "Restore not successful: the disk is full. Please free some space and try again.";
    EXPECT_TRUE(driver->find(restoreFailure)) << driver->dumpTree();
    ASSERT_TRUE(driver->tap("Ok"));
    EXPECT_EQ(accountNames(), before);
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped"));
}

// Work folders a killed restore left are gone after the next start.
TEST_F(OpenedBackupTest, TheStartRemovesWhatAKilledRestoreLeft)
{
    auto leftover = base::Paths::documents() / "Unzipped" / "work-abc123";
    std::filesystem::create_directories(leftover);
    std::ofstream(leftover / "BPurseApp.sqlite") << "half";
    TearDown();
    SetUp();
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped"));
}

} // namespace

namespace {

// The settings rows open the e-mail backup (Utilities) and the automatic backup (Security).
TEST_F(OpenedBackupTest, SettingsRowsOpenTheBackupScreens)
{
    auto step = [&](const std::string& text) {
        ASSERT_TRUE(driver->tap(text).isOk()) << text << "\n" << driver->dumpTree();
        driver->advance(1);
        driver->pumpUntilIdle();
    };
    driver->tapAt({ 337, 645 }); // the Settings tab
    driver->advance(1);
    driver->pumpUntilIdle();
    step("Utilities");
    step("Backup / Restore");
    EXPECT_TRUE(driver->findId(ImportExportBackupViewController::kBackupButtonId));
    ASSERT_TRUE(driver->tapId("BackButton").isOk());
    driver->advance(1);
    driver->pumpUntilIdle();
    ASSERT_TRUE(driver->tapId("BackButton").isOk());
    driver->advance(1);
    driver->pumpUntilIdle();
    step("Security");
    step("Automatic Backup Service");
    EXPECT_TRUE(driver->findId(CloudBackupViewController::kSignInButtonId)) << "signed out, it invites to sign in";
}

} // namespace

namespace {

// With a sign-in stored by an earlier run, the launch backs up to an empty Drive on its own, after
// the launch has finished; a second launch the same day finds one backup and backs up again, and
// with "No automatic backup" the next launch uploads nothing.
class AutomaticBackupStartUpTest : public OpenedBackupTest {
protected:
    void SetUp() override
    {
        cloud.configureSettings();
        {
            fake::Browser browser;
            auto outcome = services::SignInClient().signInAndWait("");
            ASSERT_FALSE(outcome.error) << outcome.error->message;
        }
        OpenedBackupTest::SetUp();
    }

    void TearDown() override
    {
        OpenedBackupTest::TearDown();
        LoginController::instance().reset();
        services::ServiceSettings::reset();
    }

    void relaunch()
    {
        OpenedBackupTest::TearDown();
        LoginController::instance().reset();
        OpenedBackupTest::SetUp();
    }

    // Waits for the launch's automatic backup to end (it logs its decision).
    bool waitForUploads(int count)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (cloud.uploads() < count && std::chrono::steady_clock::now() < deadline) {
            driver->pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return cloud.uploads() >= count;
    }

    fake::Cloud cloud;
};

TEST_F(AutomaticBackupStartUpTest, TheLaunchBacksUpWhenDue)
{
    ASSERT_TRUE(waitForUploads(1));
    EXPECT_TRUE(LoginController::instance().isGoogleSignedIn()) << "signed in silently";
    relaunch();
    ASSERT_TRUE(waitForUploads(2)) << "one backup on the Drive: another";
    CloudBackupSettingManager::setBackupDay(CloudBackupSettingManager::kNoAutomaticBackup);
    relaunch();
    ASSERT_TRUE(waitForLogLine("Automatic backup not due"));
    driver->pumpUntilIdle();
    EXPECT_EQ(cloud.uploads(), 2);
}

} // namespace
