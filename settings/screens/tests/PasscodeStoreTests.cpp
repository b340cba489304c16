// Where the passcode and the lock's flag are kept: a damaged settings file, an old settings file,
// a damaged, unreadable or lost file of the passcode's own never takes the lock away, and a
// failed write never reads as done.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Defaults.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/base/QueuedFiles.h"
#include "platform/base/WriterQueue.h"
#include "platform/base/testing/TestEnvironment.h"

#include "PasscodeTestSupport.h"
#include "SettingsFixture.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/Passcode.h"
#include "settings/screens/VlxPasscodeConfigViewCtrl.h"
#include "settings/screens/VlxPasscodeViewCtrl.h"

namespace {

// The passcode's file is written on the writer's thread: a test looks at the disk, or changes it
// as another program would, once what was asked for has landed.
void landWrites()
{
    EXPECT_TRUE(base::QueuedFiles::waitForWrites(std::chrono::seconds(60))) << "the writes never reached the disk";
}

std::string fileText(const std::filesystem::path& path)
{
    landWrites();
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces a file whole (a new inode), as an editor or another program would.
void replaceFile(const std::filesystem::path& path, const std::string& text)
{
    landWrites();
    auto temporary = path;
    temporary += ".new";
    std::ofstream(temporary, std::ios::binary) << text;
    std::filesystem::rename(temporary, path);
}

std::string replaced(std::string text, const std::string& hash)
{
    for (auto at = text.find("%H"); at != std::string::npos; at = text.find("%H"))
        text.replace(at, 2, hash);
    return text;
}

std::string describe(PasscodeStore::LockState state)
{
    switch (state) {
    case PasscodeStore::LockState::Off:
        return "off";
    case PasscodeStore::LockState::On:
        return "on";
    case PasscodeStore::LockState::Unknown:
        return "unknown";
    }
    return "?";
}

class PasscodeStoreTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        PasscodeStore::useFastHashingForTesting(true);
        Passcode::instance().reset();
        // A stored hash of "1357", made the way the app makes one, for the cases' files.
        ASSERT_TRUE(PasscodeStore::setPasscode("1357"));
        auto stored = base::Value::fromJSON(fileText(PasscodeStore::file()));
        ASSERT_TRUE(stored && stored->dictionary());
        hash = *stored->dictionary()->find(PasscodeStore::kHashKey)->second.text();
        landWrites();
        std::filesystem::remove(PasscodeStore::file());
    }

    void TearDown() override
    {
        base::AtomicFile::setBeforeRenameForTesting({});
        PasscodeStore::failOpeningForTesting(false);
        Passcode::instance().reset();
        PasscodeStore::useFastHashingForTesting(false);
        base::testing::setHome(base::testing::testHome());
        SettingsTest::TearDown();
    }

    // Points the home folder at a new, empty one for one case: the standard defaults of that
    // home are read for the first time, as at a start of the app.
    void freshHome(const std::string& name)
    {
        auto folder = base::testing::testHome() / ("case-" + std::to_string(++homes) + "-" + name);
        std::filesystem::create_directories(folder);
        base::testing::setHome(folder);
    }

    // What the app shows when it decides on the lock: "login" or "unlocked".
    std::string lockDecision()
    {
        Passcode::instance().reset();
        show(std::make_shared<ui::ViewController>());
        Passcode::instance().setWindow_(window);
        Passcode::instance().validateApplicationPasscodeSettings();
        EXPECT_TRUE(driver.pumpUntilIdle());
        if (!Passcode::instance().isLocked())
            return "unlocked";
        return Passcode::instance().passcodeScreen() ? "login" : "cover only";
    }

    std::string hash;
    int homes = 0;
};

} // namespace

// Used to go wrong: with the lock kept in the settings file, breaking that file's first brace
// started the app with the balances on show and no lock.
TEST_F(PasscodeStoreTest, ADamagedSettingsFileKeepsTheLock)
{
    ASSERT_TRUE(PasscodeStore::setPasscode("4827"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value("kept"), "someSetting");
    ASSERT_TRUE(defaults.synchronize());
    ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60))); // written off this thread

    // The next start reads the same files afresh, the settings file's first brace doubled.
    auto preferences = base::Paths::preferences();
    freshHome("next start");
    std::filesystem::remove_all(base::Paths::preferences());
    std::filesystem::copy(preferences, base::Paths::preferences(), std::filesystem::copy_options::recursive);
    auto settings = base::Paths::preferences() / "standard.json";
    replaceFile(settings, "{" + fileText(settings));
    ASSERT_FALSE(base::Defaults::standard().stringForKey("someSetting")) << "the settings file was read as damaged";
    ASSERT_TRUE(base::Defaults::standard().hadUnreadableValues());
    EXPECT_EQ(describe(PasscodeStore::lockState()), "on");
    EXPECT_EQ(lockDecision(), "login");
    ASSERT_TRUE(driver.typeText("4827").isOk());
    ASSERT_TRUE(waitForPasscodeChecks(driver));
    EXPECT_FALSE(Passcode::instance().isLocked());
}

// Settings files of earlier versions, which kept the passcode in the standard defaults, clean and
// damaged: the first read moves the passcode into its own file and out of the settings, and the
// lock is what the old file said (on when a damaged one leaves it in doubt). The state holds at
// the next read, once the settings file has been written afresh.
TEST_F(PasscodeStoreTest, EarlierSettingsFilesMoveIntoThePasscodesFile)
{
    struct Case {
        const char* name;
        const char* settings; // the standard defaults' file; %H is a hash of "1357"
        const char* state;
        const char* opens; // the passcode that matches afterwards; "" for none
    };
    const Case cases[] = {
        { "lock on", R"({"kAppPasscodeEnabled": true, "kAppPasscodeHash": "%H", "theme": 2})", "on", "1357" },
        { "lock off", R"({"kAppPasscodeEnabled": false, "kAppPasscodeHash": "%H"})", "off", "1357" },
        { "flag as text", R"({"kAppPasscodeEnabled": "YES", "kAppPasscodeHash": "%H"})", "on", "1357" },
        { "digits in clear", R"({"kAppPasscode": "1357", "kAppPasscodeEnabled": true})", "on", "1357" },
        // Earlier versions locked only with a passcode to check.
        { "flag without passcode", R"({"kAppPasscodeEnabled": true})", "off", "" },
        { "no passcode", R"({"theme": 2})", "off", "" },
        { "no settings file", nullptr, "off", "" },
        { "first brace doubled, lock on", R"({{"kAppPasscodeEnabled": true, "kAppPasscodeHash": "%H"})", "on", "1357" },
        { "first brace doubled, lock off", R"({{"kAppPasscodeEnabled": false, "kAppPasscodeHash": "%H"})", "off",
            "1357" },
        // The flag parsed; the syntax broke after it, before the hash.
        { "broken after the flag", R"({"kAppPasscodeEnabled": true, , "kAppPasscodeHash": "%H"})", "on", "1357" },
        { "flag lost", R"({{"kAppPasscodeHash": "%H", "theme": })", "on", "1357" },
        { "cut inside the hash", R"({"kAppPasscodeEnabled": true, "kAppPasscodeHash": "$argon2id$v=19$m=)", "unknown",
            "" },
        { "damaged, no passcode", R"({{"theme": 2})", "off", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshHome(c.name);
        if (c.settings)
            replaceFile(base::Paths::preferences() / "standard.json", replaced(c.settings, hash));
        EXPECT_EQ(describe(PasscodeStore::lockState()), c.state);
        EXPECT_EQ(PasscodeStore::matches("1357"), *c.opens != '\0');
        EXPECT_FALSE(PasscodeStore::matches("0000"));
        landWrites();
        ASSERT_TRUE(std::filesystem::exists(PasscodeStore::file()));
        struct stat info { };
        ASSERT_EQ(stat(PasscodeStore::file().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        // The settings file written afresh holds nothing of the passcode, and the lock holds.
        auto& defaults = base::Defaults::standard();
        defaults.setObject(base::Value("later"), "laterSetting");
        ASSERT_TRUE(defaults.synchronize());
        ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60))); // written off this thread
        EXPECT_EQ(fileText(defaults.file()).find("kAppPasscode"), std::string::npos) << fileText(defaults.file());
        EXPECT_EQ(describe(PasscodeStore::lockState()), c.state) << "at the next read";
        EXPECT_EQ(lockDecision(), std::string(c.state) == "off" ? "unlocked" : "login");
    }
}

// A file of the passcode's own that cannot be read whole leaves the state unknown: the lock asks
// for a passcode, nothing matches, and the file stays as it was for someone to look at.
TEST_F(PasscodeStoreTest, AnUnreadablePasscodeFileKeepsTheLockOn)
{
    struct Case {
        const char* name;
        std::string file; // %H is a hash of "1357"
        const char* state;
    };
    const Case cases[] = {
        { "readable, on", R"({"kAppPasscodeEnabled": true, "kAppPasscodeHash": "%H"})", "on" },
        { "readable, off", R"({"kAppPasscodeEnabled": false, "kAppPasscodeHash": "%H"})", "off" },
        { "readable, never set", R"({"kAppPasscodeEnabled": false})", "off" },
        { "cut short", R"({"kAppPasscodeEnabled": tr)", "unknown" },
        { "first brace doubled", R"({{"kAppPasscodeEnabled": false, "kAppPasscodeHash": "%H"})", "unknown" },
        { "flag as text", R"({"kAppPasscodeEnabled": "NO", "kAppPasscodeHash": "%H"})", "unknown" },
        { "no flag", R"({"kAppPasscodeHash": "%H"})", "unknown" },
        { "hash not a text", R"({"kAppPasscodeEnabled": false, "kAppPasscodeHash": 5})", "unknown" },
        { "on without a passcode", R"({"kAppPasscodeEnabled": true})", "unknown" },
        { "not a dictionary", R"([false])", "unknown" },
        { "empty", "", "unknown" },
        { "too large", std::string(20000, ' ') + R"({"kAppPasscodeEnabled": false})", "unknown" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = replaced(c.file, hash);
        replaceFile(PasscodeStore::file(), text);
        EXPECT_EQ(describe(PasscodeStore::lockState()), c.state);
        bool known = std::string(c.state) != "unknown";
        EXPECT_EQ(PasscodeStore::isEnabled(), std::string(c.state) != "off");
        EXPECT_EQ(PasscodeStore::matches("1357"), known && c.file.find("%H") != std::string::npos);
        EXPECT_EQ(lockDecision(), std::string(c.state) == "off" ? "unlocked" : "login");
        if (!known) {
            EXPECT_FALSE(PasscodeStore::setEnabled(false)) << "no flag is written beside what cannot be read";
            EXPECT_EQ(fileText(PasscodeStore::file()), text) << "the file is left as it was";
        }
    }
}

// Used to go wrong: a passcode that could not be written was reported as stored, and the lock
// was gone after a restart. A failed write changes nothing and says so.
TEST_F(PasscodeStoreTest, AFailedWriteKeepsTheOldPasscodeAndSaysSo)
{
    ASSERT_TRUE(PasscodeStore::setPasscode("2468"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    ASSERT_TRUE(base::QueuedFiles::waitForWrites(std::chrono::seconds(60)));
    auto before = fileText(PasscodeStore::file());
    base::AtomicFile::setBeforeRenameForTesting(
        [](const std::filesystem::path&, const std::filesystem::path&) { return base::Status::other("disk full"); });
    // Off the main thread a change waits for the disk and answers what became of it.
    bool passcodeStored = true;
    bool flagStored = true;
    std::thread([&] {
        passcodeStored = PasscodeStore::setPasscode("9753");
        flagStored = PasscodeStore::setEnabled(false);
    }).join();
    EXPECT_FALSE(passcodeStored);
    EXPECT_FALSE(flagStored);
    EXPECT_EQ(fileText(PasscodeStore::file()), before);
    EXPECT_TRUE(PasscodeStore::matches("2468"));
    EXPECT_FALSE(PasscodeStore::matches("9753"));
    EXPECT_EQ(describe(PasscodeStore::lockState()), "on");

    // The main thread never waits for the disk: the change is answered at once, the failed write
    // is posted for the app to tell, naming the file, and the old passcode holds.
    std::vector<std::string> posted;
    auto observation = base::NotificationCenter::defaultCenter().addObserver(
        base::WriterQueue::kWriteFailedNotification, [&posted](const base::Notification& notification) {
            if (*notification.userInfo.at("file").text() == PasscodeStore::file().string())
                posted.push_back(*notification.userInfo.at("problem").text());
        });
    EXPECT_TRUE(PasscodeStore::setPasscode("9753"));
    ASSERT_TRUE(base::QueuedFiles::waitForWrites(std::chrono::seconds(60)));
    EXPECT_EQ(posted.size(), 1u) << "the passcode's file is named once";
    EXPECT_EQ(fileText(PasscodeStore::file()), before);
    EXPECT_TRUE(PasscodeStore::matches("2468"));
    EXPECT_FALSE(PasscodeStore::matches("9753"));
    observation.remove();

    // Through the screens: changing the passcode and turning the lock off both tell the user, and
    // the old passcode still opens the lock.
    struct Flow {
        const char* button;
        std::vector<const char*> entries;
        const char* message;
    };
    const Flow flows[] = {
        { "ChangePasscodeButton", { "2468", "2468", "9753", "9753" }, "The passcode could not be saved. Try Again!" },
        { "PasscodeLockButton", { "2468", "2468" }, "The change could not be saved. Try Again!" },
    };
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.button);
        auto config = std::make_shared<VlxPasscodeConfigViewCtrl>();
        show(config);
        ASSERT_TRUE(driver.tapId(flow.button).isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        for (const char* digits : flow.entries) {
            ASSERT_TRUE(driver.typeText(digits).isOk()) << digits;
            ASSERT_TRUE(waitForPasscodeChecks(driver));
        }
        EXPECT_NE(driver.dumpTree().find(flow.message), std::string::npos) << driver.dumpTree();
        EXPECT_EQ(fileText(PasscodeStore::file()), before);
        EXPECT_TRUE(PasscodeStore::matches("2468"));
        EXPECT_EQ(describe(PasscodeStore::lockState()), "on");
    }
}

namespace {

// What the lock screen says now, "" without one.
std::string lockMessage()
{
    auto* screen = Passcode::instance().passcodeScreen();
    return screen ? screen->messageText() : "";
}

// What the lock screen says while the passcode file is missing.
constexpr const char* kMissingFile
    = "The file that keeps your passcode, passcode.json in Tallibo's Preferences folder, is missing, so your "
      "passcode cannot be checked. Put the file back to unlock. The README that comes with Tallibo explains how to "
      "turn the lock off instead.";

bool says(const std::string& message, const std::string& part)
{
    return message.find(part) != std::string::npos;
}

} // namespace

// Used to go wrong: deleting the passcode file, or putting a link to nowhere in its place, was
// read as "never set": the app started unlocked and wrote a new file with the lock off. Once the
// lock is on, a missing file keeps it on and the lock screen says which file is missing and how
// to get in, in words without paths or setting names; putting the file back lets the passcode in again, and removing
// the settings' record turns the lock off.
TEST_F(PasscodeStoreTest, AMissingPasscodeFileKeepsTheLockOn)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> lose;
    };
    const Case cases[] = {
        { "deleted", [](const std::filesystem::path& file) { std::filesystem::remove(file); } },
        { "a link to nowhere",
            [](const std::filesystem::path& file) {
                std::filesystem::remove(file);
                std::filesystem::create_symlink(file.parent_path() / "gone.json", file);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshHome(c.name);
        ASSERT_TRUE(PasscodeStore::setPasscode("4827"));
        ASSERT_TRUE(PasscodeStore::setEnabled(true));
        landWrites();
        const auto file = PasscodeStore::file();
        const auto kept = fileText(file);
        c.lose(file);

        EXPECT_EQ(describe(PasscodeStore::lockState()), "unknown");
        EXPECT_EQ(PasscodeStore::fileProblem(), PasscodeStore::FileProblem::Missing);
        EXPECT_FALSE(PasscodeStore::matches("4827"));
        EXPECT_FALSE(PasscodeStore::setEnabled(false));
        EXPECT_FALSE(std::filesystem::exists(file)) << "no new file was written in its place";
        EXPECT_EQ(lockDecision(), "login");
        auto message = lockMessage();
        // The words once held both files' full paths and the setting's internal name.
        EXPECT_EQ(message, kMissingFile);
        // The passcode cannot be checked; the screen does not call it wrong.
        ASSERT_TRUE(driver.typeText("4827").isOk());
        ASSERT_TRUE(waitForPasscodeChecks(driver));
        EXPECT_TRUE(Passcode::instance().isLocked());
        EXPECT_EQ(lockMessage(), message);

        // The file put back: the passcode opens the lock again.
        std::filesystem::remove(file);
        replaceFile(file, kept);
        EXPECT_EQ(describe(PasscodeStore::lockState()), "on");
        EXPECT_EQ(lockDecision(), "login");
        EXPECT_EQ(lockMessage(), "");
        ASSERT_TRUE(driver.typeText("4827").isOk());
        ASSERT_TRUE(waitForPasscodeChecks(driver));
        EXPECT_FALSE(Passcode::instance().isLocked());

        // Lost again, and the settings' record removed as the lock screen says: the lock is off.
        c.lose(file);
        auto& defaults = base::Defaults::standard();
        defaults.removeObjectForKey(PasscodeStore::kLockInFileKey);
        ASSERT_TRUE(defaults.synchronize());
        ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60))); // written off this thread
        EXPECT_EQ(describe(PasscodeStore::lockState()), "off");
        EXPECT_EQ(lockDecision(), "unlocked");
    }
}

// Which losses keep the lock on: only those of a file that said the lock was on, whichever
// version wrote it. A file with the lock off, lost, leaves the lock off as it was.
TEST_F(PasscodeStoreTest, OnlyALostFileWithTheLockOnKeepsTheLock)
{
    struct Case {
        const char* name;
        std::string file; // what the passcode file held before it was lost; %H is a hash of "1357"
        const char* state; // once it is gone
    };
    const Case cases[] = {
        { "lock on", R"({"kAppPasscodeEnabled": true, "kAppPasscodeHash": "%H"})", "unknown" },
        { "lock turned off", R"({"kAppPasscodeEnabled": false, "kAppPasscodeHash": "%H"})", "off" },
        { "never set", R"({"kAppPasscodeEnabled": false})", "off" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshHome(c.name);
        // Written as by a version that kept no record in the settings: the first read makes it.
        std::filesystem::create_directories(PasscodeStore::file().parent_path());
        replaceFile(PasscodeStore::file(), replaced(c.file, hash));
        (void)PasscodeStore::lockState();
        landWrites();
        std::filesystem::remove(PasscodeStore::file());
        EXPECT_EQ(describe(PasscodeStore::lockState()), c.state);
        EXPECT_EQ(lockDecision(), std::string(c.state) == "off" ? "unlocked" : "login");
    }
}

// Used to go wrong: with a passcode file that could not be read, the right passcode was answered
// "Invalid Password. Try Again!" for ever, and why was only in the log. The lock screen now says
// that the file cannot be read, names it and says that removing it turns the lock off, which it
// does.
TEST_F(PasscodeStoreTest, AnUnreadablePasscodeFileIsNamedOnTheLockScreen)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        std::function<void(const std::filesystem::path&)> remove;
    };
    auto removeFile = [](const std::filesystem::path& file) { std::filesystem::remove(file); };
    const Case cases[] = {
        // Refused to open, as for a file without read permission.
        { "refused", [](const std::filesystem::path&) { PasscodeStore::failOpeningForTesting(true); },
            [](const std::filesystem::path& file) {
                PasscodeStore::failOpeningForTesting(false);
                std::filesystem::remove(file);
            } },
        { "a folder in its place",
            [](const std::filesystem::path& file) {
                std::filesystem::remove(file);
                std::filesystem::create_directory(file);
            },
            removeFile },
        { "cut short", [](const std::filesystem::path& file) { replaceFile(file, R"({"kAppPasscodeEnabled": tr)"); },
            removeFile },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshHome(c.name);
        ASSERT_TRUE(PasscodeStore::setPasscode("4827"));
        ASSERT_TRUE(PasscodeStore::setEnabled(true));
        landWrites();
        const auto file = PasscodeStore::file();
        c.spoil(file);

        EXPECT_EQ(PasscodeStore::fileProblem(), PasscodeStore::FileProblem::Unreadable);
        EXPECT_EQ(lockDecision(), "login");
        const auto message = lockMessage();
        EXPECT_TRUE(says(message, file.string())) << message;
        EXPECT_TRUE(says(message, "cannot be read")) << message;
        EXPECT_TRUE(says(message, "Remove that file to turn the lock off")) << message;
        ASSERT_TRUE(driver.typeText("4827").isOk());
        ASSERT_TRUE(waitForPasscodeChecks(driver));
        EXPECT_TRUE(Passcode::instance().isLocked());
        EXPECT_EQ(lockMessage(), message) << "not called a wrong passcode";

        // Doing what it says turns the lock off.
        c.remove(file);
        EXPECT_EQ(describe(PasscodeStore::lockState()), "off");
        EXPECT_EQ(lockDecision(), "unlocked");
    }
}

// Used to go wrong: with the lock on, a deleted passcode file and a damaged settings file started
// the app unlocked for good ("Settings Reset", then Home) and wrote a new passcode file with the
// lock off: the settings' record that the lock was on ("kPasscodeLockInFile") was in the text set
// aside, and the salvage read only the older keys. The record is salvaged too; where the damaged
// text cannot tell whether it was there, the lock stays on as well, and the lock screen says how
// to turn it off, as for a deleted passcode file. A record that said the lock was off, or no
// record at all, leaves it off.
TEST_F(PasscodeStoreTest, ADamagedSettingsFileAndALostPasscodeFileKeepTheLockOn)
{
    struct Case {
        const char* name;
        bool lockOn; // before the files were lost and damaged
        std::function<void(const std::filesystem::path&)> damage; // the settings file
        const char* state; // at the next start
    };
    auto doubleTheFirstBrace = [](const std::filesystem::path& file) { replaceFile(file, "{" + fileText(file)); };
    auto padAndDoubleTheFirstBrace = [](const std::filesystem::path& file) {
        auto text = fileText(file);
        text.insert(text.find('{') + 1, "\"pad\": \"" + std::string(20000, 'x') + "\", ");
        replaceFile(file, "{" + text);
    };
    const Case cases[] = {
        { "first brace doubled", true, doubleTheFirstBrace, "unknown" },
        // Past the passcode file's own bound: the salvage reads as much as a settings file holds,
        // and so finds that the lock was off as well (a salvage that read less could not tell).
        { "first brace doubled, long settings", true, padAndDoubleTheFirstBrace, "unknown" },
        { "lock off, first brace doubled, long settings", false, padAndDoubleTheFirstBrace, "off" },
        { "cut inside the record", true,
            [](const std::filesystem::path& file) {
                auto text = fileText(file);
                replaceFile(file, text.substr(0, text.find(PasscodeStore::kLockInFileKey) + 22));
            },
            "unknown" },
        { "a folder in its place", true,
            [](const std::filesystem::path& file) {
                std::filesystem::remove(file);
                std::filesystem::create_directory(file);
            },
            "unknown" },
        { "lock off, first brace doubled", false, doubleTheFirstBrace, "off" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshHome(c.name);
        ASSERT_TRUE(PasscodeStore::setPasscode("4827"));
        ASSERT_TRUE(PasscodeStore::setEnabled(c.lockOn));
        auto& before = base::Defaults::standard();
        before.setObject(base::Value("dark"), "AppTheme");
        ASSERT_TRUE(before.synchronize());
        ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60))); // written off this thread
        ASSERT_EQ(fileText(before.file()).find(PasscodeStore::kLockInFileKey) != std::string::npos, c.lockOn);

        // The next start finds the passcode file gone and the settings file damaged.
        auto preferences = base::Paths::preferences();
        freshHome(std::string(c.name) + ", next start");
        std::filesystem::remove_all(base::Paths::preferences());
        std::filesystem::copy(preferences, base::Paths::preferences(), std::filesystem::copy_options::recursive);
        landWrites();
        std::filesystem::remove(PasscodeStore::file());
        c.damage(base::Paths::preferences() / "standard.json");
        ASSERT_TRUE(base::Defaults::standard().hadUnreadableValues()) << "the settings file was read as damaged";

        EXPECT_EQ(describe(PasscodeStore::lockState()), c.state);
        const bool locked = std::string(c.state) != "off";
        EXPECT_EQ(lockDecision(), locked ? "login" : "unlocked");
        if (!locked)
            continue;
        EXPECT_EQ(PasscodeStore::fileProblem(), PasscodeStore::FileProblem::Missing);
        EXPECT_FALSE(std::filesystem::exists(PasscodeStore::file()))
            << "no passcode file with the lock off was written";
        const auto message = lockMessage();
        EXPECT_EQ(message, kMissingFile);
        // The next read, of the settings written afresh, keeps the lock on.
        EXPECT_EQ(describe(PasscodeStore::lockState()), "unknown");

        // Doing what the lock screen says turns the lock off.
        auto& defaults = base::Defaults::standard();
        defaults.removeObjectForKey(PasscodeStore::kLockInFileKey);
        ASSERT_TRUE(defaults.synchronize());
        ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60))); // written off this thread
        EXPECT_EQ(describe(PasscodeStore::lockState()), "off");
        EXPECT_EQ(lockDecision(), "unlocked");
    }
}

// Used to go wrong: with a file (or a link to nowhere) in the place of the Preferences folder,
// neither the passcode's file nor the settings' record of the lock could be read, each was taken
// for one never written, and the app started on Home with its balances and no lock. A folder that
// cannot be used keeps the lock on whether or not a passcode was set, says so on the lock screen
// with the folder's place, takes no new passcode there, and the folder put back as it was lets the
// passcode in again.
TEST_F(PasscodeStoreTest, ASettingsFolderThatCannotBeUsedKeepsTheLockOn)
{
    struct Case {
        const char* name;
        bool passcodeSet;
        std::function<void(const std::filesystem::path& folder)> spoil;
    };
    const Case cases[] = {
        { "a file in its place", true,
            [](const std::filesystem::path& folder) { std::ofstream(folder, std::ios::binary) << "not a folder"; } },
        { "a link to nowhere", true,
            [](const std::filesystem::path& folder) {
                std::filesystem::create_symlink(folder.parent_path() / "gone", folder);
            } },
        { "a file in its place, no passcode ever set", false,
            [](const std::filesystem::path& folder) { std::ofstream(folder, std::ios::binary) << "not a folder"; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshHome(c.name);
        if (c.passcodeSet) {
            ASSERT_TRUE(PasscodeStore::setPasscode("4827"));
            ASSERT_TRUE(PasscodeStore::setEnabled(true));
        }
        EXPECT_EQ(describe(PasscodeStore::lockState()), c.passcodeSet ? "on" : "off");
        landWrites();
        const auto folder = base::Paths::home() / "Preferences";
        const auto kept = base::Paths::home() / "Preferences.kept";
        std::filesystem::rename(folder, kept);
        c.spoil(folder);

        EXPECT_EQ(describe(PasscodeStore::lockState()), "unknown");
        EXPECT_EQ(PasscodeStore::fileProblem(), PasscodeStore::FileProblem::FolderUnusable);
        EXPECT_FALSE(PasscodeStore::matches("4827"));
        EXPECT_FALSE(PasscodeStore::setPasscode("1111")) << "a passcode with nowhere to be kept";
        EXPECT_FALSE(PasscodeStore::setEnabled(false));
        EXPECT_EQ(lockDecision(), "login");
        EXPECT_EQ(lockMessage(),
            "Your passcode cannot be checked: " + folder.string()
                + ", the folder that keeps it and your settings, is not a folder Tallibo can use. Put the folder "
                  "back as it was to unlock; removing what is in its place turns the lock off.");
        ASSERT_TRUE(driver.typeText("4827").isOk());
        ASSERT_TRUE(waitForPasscodeChecks(driver));
        EXPECT_TRUE(Passcode::instance().isLocked()) << "an entry that cannot be checked lifts nothing";

        // The folder put back as it was: the lock is as it was.
        std::filesystem::remove(folder);
        std::filesystem::rename(kept, folder);
        EXPECT_EQ(describe(PasscodeStore::lockState()), c.passcodeSet ? "on" : "off");
        EXPECT_EQ(PasscodeStore::matches("4827"), c.passcodeSet);
    }
}
