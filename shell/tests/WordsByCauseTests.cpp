// What the user is told when the disk or the home's folders refuse what the app writes, written
// out whole, case by case: a settings write that fails is told once, by its cause, with what to
// do; a settings folder that cannot be used keeps the passcode lock on and is named, both on the
// lock screen and in the start's warning, which says the data is saved as usual.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Defaults.h"
#include "platform/base/Paths.h"
#include "platform/base/QueuedFiles.h"

#include "settings/PasscodeStore.h"
#include "settings/screens/Passcode.h"
#include "settings/screens/VlxPasscodeViewCtrl.h"
#include "shell/tests/ShellLaunchFixture.h"

namespace {

constexpr auto kLandingWait = std::chrono::seconds(60);

class WordsByCause : public ShellPasscodeLaunchTest {
protected:
    void TearDown() override
    {
        base::AtomicFile::setBeforeRenameForTesting({});
        ShellPasscodeLaunchTest::TearDown();
    }

    // Changes a setting and waits until the writer's thread has tried to write it and what it
    // posted has been shown.
    void changeASetting(int value)
    {
        auto& defaults = base::Defaults::standard();
        defaults.setInteger(value, "WordsByCauseProbe");
        (void)defaults.synchronize();
        ASSERT_TRUE(base::QueuedFiles::waitForWrites(kLandingWait));
        driver->pumpUntilIdle();
    }

    // How many times the app told of a file it could not write.
    static int toldOfFailedWrites()
    {
        std::ifstream in(base::Paths::logs() / "tallibo.log");
        std::string log { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        int told = 0;
        for (auto at = log.find("Told of a file not written: "); at != std::string::npos;
             at = log.find("Told of a file not written: ", at + 1))
            ++told;
        return told;
    }
};

} // namespace

// The settings failing to write on a full disk was only logged, so that a quit then dropped the
// changed settings in silence. The first failure is told, in the words of its cause with what to
// do and the file's place; a second failure is not told again.
TEST_F(WordsByCause, ASettingsWriteThatFailsIsToldOnceByItsCause)
{
    struct Case {
        const char* name;
        base::Status failure;
        const char* words;
    };
    const Case cases[] = {
        { "a full disk", base::Status::diskFull("No space left on device"),
            "Your settings could not be saved because the disk is full, so changes to them will be lost when "
            "Tallibo closes. Please free some space, then change the setting again." },
        { "a folder the app may not write", base::Status::refused("Permission denied"),
            "Your settings could not be saved: Tallibo may not write to their folder, so changes to them will be "
            "lost when Tallibo closes. Please let Tallibo write to that folder, then change the setting again." },
        { "a folder that is gone", base::Status::notFound("No such file or directory"),
            "Your settings could not be saved: their folder is missing or is not a folder, so changes to them will "
            "be lost when Tallibo closes. Please put the folder back, then change the setting again." },
        { "anything else", base::Status::other("Input/output error"),
            "Your settings could not be saved, so changes to them will be lost when Tallibo closes. Please check the "
            "disk, then change the setting again." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start("iPhone 6");
        const auto settings = base::Defaults::standard().file();
        base::AtomicFile::setBeforeRenameForTesting(
            [&](const std::filesystem::path&, const std::filesystem::path& target) {
                return target == settings ? c.failure : base::Status::ok();
            });
        const int before = toldOfFailedWrites();
        changeASetting(1);
        const std::string words = std::string(c.words) + "\n\nThe file that could not be written: " + settings.string();
        EXPECT_TRUE(driver->find(words)) << driver->dumpTree();
        ASSERT_TRUE(driver->tap("Ok"));
        changeASetting(2);
        EXPECT_FALSE(driver->find(words)) << "told twice";
        EXPECT_EQ(toldOfFailedWrites(), before + 1);
        base::AtomicFile::setBeforeRenameForTesting({});
        shutDown();
    }
}

// A file in the place of the Preferences folder took the lock away and started on Home; the start
// also said "Tallibo cannot write to its folders, so the changes you make will not be kept" though
// the data was saved as usual. The lock stays on and its screen names the folder and how to get
// in; the start names the settings folder and says that the data is saved.
TEST_F(WordsByCause, ASettingsFolderThatIsAFileKeepsTheLockAndIsNamed)
{
    start("iPhone 6");
    ASSERT_TRUE(PasscodeStore::setPasscode("4827"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    ASSERT_TRUE(base::QueuedFiles::waitForWrites(kLandingWait));
    shutDown();

    const auto folder = base::Paths::home() / "Preferences";
    std::filesystem::rename(folder, base::Paths::home() / "Preferences.kept");
    std::ofstream(folder, std::ios::binary) << "not a folder";
    start("iPhone 6");
    ASSERT_TRUE(Passcode::instance().isLocked()) << "the lock went with the folder";
    auto* step = Passcode::instance().passcodeScreen();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->messageText(),
        "Your passcode cannot be checked: " + folder.string()
            + ", the folder that keeps it and your settings, is not a folder Tallibo can use. Put the folder back as "
              "it was to unlock; removing what is in its place turns the lock off.");
    EXPECT_TRUE(driver->find("Tallibo cannot write to its settings folder " + folder.string()
        + ", so changes to your settings will not be kept. Your data is saved as usual."))
        << driver->dumpTree();
    // The writes the folder refuses are not told of again, one alert over the other.
    const int before = toldOfFailedWrites();
    changeASetting(3);
    EXPECT_FALSE(driver->find("Settings Not Saved")) << driver->dumpTree();
    EXPECT_EQ(toldOfFailedWrites(), before);
    shutDown();
    std::filesystem::remove(folder);
    std::filesystem::rename(base::Paths::home() / "Preferences.kept", folder);
}
