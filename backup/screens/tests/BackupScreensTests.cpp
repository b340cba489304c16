#include <cstdlib>
#include <fstream>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/services/MailComposer.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"

#include "backup/CloudBackupSettingManager.h"
#include "backup/CloudBackupUtils.h"
#include "backup/screens/CloudBackupService.h"
#include "backup/screens/CloudBackupViewController.h"
#include "backup/screens/ImportExportBackupViewController.h"
#include "backup/screens/RestoreProgressView.h"
#include "backup/screens/tests/CloudBackupTestSupport.h"
#include "backup/tests/ZipTestSupport.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/VXMailViewController.h"

namespace {

class BackupScreensTest : public cloudtest::CloudBackupTest {
protected:
    explicit BackupScreensTest(std::string_view device = "iPhone 6")
        : CloudBackupTest(device)
    {
    }

    // Pushes `screen` onto a navigation controller that is the window's root, as the settings menu does.
    template <typename Screen> std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        auto menu = std::make_shared<ui::ViewController>();
        navigation = ui::NavigationController::withRootViewController(menu);
        ui::setRootViewController(*window, navigation);
        driver.pumpUntilIdle();
        navigation->pushViewController(screen, false);
        driver.advance(1);
        driver.pumpUntilIdle();
        return screen;
    }

    void tap(const std::string& identifier)
    {
        auto status = driver.tapId(identifier);
        ASSERT_TRUE(status.isOk()) << identifier << ": " << status.message();
        driver.pumpUntilIdle();
    }

    std::string labelText(ui::Label& label) { return label.isHidden() ? "(hidden)" : label.text(); }

    std::shared_ptr<ui::NavigationController> navigation;
};

// The e-mail backup: the composer opens with the archive attached under its own file name
// "TalliboBackup.tbk" (it was "Tallibo.tbk", a name no file has) and the subject of the moment, its
// text names the attachment by that name, and the message leaves with it.
TEST_F(BackupScreensTest, EmailBackupAttachesTheArchive)
{
    account(*context, "Trip", "trip-id");
    ASSERT_TRUE(context->save().isOk());
    auto script = base::Paths::home() / "sendmail-ok";
    std::ofstream(script) << "#!/bin/sh\ncat > /dev/null\nexit 0\n";
    ::chmod(script.c_str(), 0700);
    services::ServiceSettings::set(services::ServiceSettings::Setting::SendmailCommand, script.string());

    auto screen = push(std::make_shared<ImportExportBackupViewController>());
    tap(ImportExportBackupViewController::kBackupButtonId);
    ASSERT_TRUE(waitFor([&] { return !screen->isExporting(); }));
    driver.advance(1);
    driver.pumpUntilIdle();
    auto* presented = dynamic_cast<ui::NavigationController*>(navigation->presentedViewController());
    ASSERT_TRUE(presented) << "the composer is up";
    auto mail = std::dynamic_pointer_cast<VXMailViewController>(presented->topViewController()->sharedController());
    ASSERT_TRUE(mail);
    const auto& message = mail->composer();
    EXPECT_EQ(message.subject(), ImportExportBackupViewController::subjectForDate(base::Clock::now()));
    ASSERT_EQ(message.attachments().size(), 1u);
    EXPECT_EQ(message.attachments()[0].fileName, "TalliboBackup.tbk");
    EXPECT_EQ(message.attachments()[0].fileName, RestoreBackedUpData::kArchiveName);
    EXPECT_NE(ImportExportBackupViewController::emailBody().find("file (TalliboBackup.tbk)"), std::string::npos);
    EXPECT_EQ(message.attachments()[0].mimeType, "application/tallibobackup");
    // The attachment is the app's backup archive: its members in their order, the store first.
    auto archive = base::Paths::home() / "attached.tbk";
    backuptest::writeBytes(archive, message.attachments()[0].data);
    auto members = backuptest::listZip(archive);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_TRUE(members[0].starts_with("BPurseApp.sqlite:")) << members[0];

    // The text said restoring would replace all the existing data, while a restore merges: it says
    // what a restore does, and how to open the file on this desktop.
    const auto body = ImportExportBackupViewController::emailBody();
    EXPECT_EQ(body.find("replace"), std::string::npos) << body;
    EXPECT_NE(body.find("merges the backup into the data already in the app"), std::string::npos) << body;
    EXPECT_NE(body.find("nothing is deleted"), std::string::npos) << body;
    EXPECT_NE(body.find("tallibo --open"), std::string::npos) << body;
}

// The attachment of the .eml file at `file` named `name`, as Python's e-mail package reads it,
// or "<none>".
std::string attachmentReadByPython(const std::filesystem::path& file, const std::string& name)
{
    const auto script = base::Paths::home() / "attachment.py";
    std::ofstream(script) << "import email, email.policy, sys\n"
                             "message = email.message_from_binary_file(open(sys.argv[1], 'rb'), "
                             "policy=email.policy.default)\n"
                             "parts = [p for p in message.iter_attachments() if p.get_filename() == sys.argv[2]]\n"
                             "sys.stdout.buffer.write(parts[0].get_payload(decode=True) if len(parts) == 1 "
                             "else b'<none>')\n";
    const auto output = base::Paths::home() / "attachment.out";
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' '" + name + "' > '"
        + output.string() + "'";
    if (std::system(command.c_str()) != 0)
        return "<none>";
    return backuptest::readBytes(output);
}

// With no mail command set, e-mail backup stopped at "Please configure your mail account" and
// nothing was written. Without a mail command and without a desktop mail program, the composer
// opens all the same; Send keeps the message in the outbox, as one .eml that a standard reader
// reads with the backup attached, and the alert names the file and opens its folder. Everything
// written on the way is the user's alone, whatever the umask.
TEST_F(BackupScreensTest, EmailBackupWithoutMailSetUpKeepsTheMessageInTheOutbox)
{
    const mode_t previousMask = ::umask(022);
    account(*context, "Trip", "trip-id");
    ASSERT_TRUE(context->save().isOk());
    services::ServiceSettings::set(services::ServiceSettings::Setting::SendmailCommand, "");
    services::MailComposer::setMailProgram((base::Paths::home() / "no-such-mail-program").string());
    std::vector<std::vector<std::string>> opened;
    services::UrlOpener::setLauncher([&](const std::vector<std::string>& arguments) {
        opened.push_back(arguments);
        return base::Status::ok();
    });

    auto screen = push(std::make_shared<ImportExportBackupViewController>());
    tap(ImportExportBackupViewController::kBackupButtonId);
    ASSERT_TRUE(waitFor([&] { return !screen->isExporting(); }));
    driver.advance(1);
    driver.pumpUntilIdle();
    EXPECT_FALSE(driver.find("Please configure your mail account"));
    auto* presented = dynamic_cast<ui::NavigationController*>(navigation->presentedViewController());
    ASSERT_TRUE(presented) << "the composer is up";
    auto mail = std::dynamic_pointer_cast<VXMailViewController>(presented->topViewController()->sharedController());
    ASSERT_TRUE(mail);
    const std::string attached = mail->composer().attachments().at(0).data;
    mail->sendTapped();
    ASSERT_TRUE(waitFor([&] { return !mail->isSending(); }));
    driver.advance(1);
    driver.pumpUntilIdle();

    std::vector<std::filesystem::path> messages;
    for (const auto& entry : std::filesystem::directory_iterator(base::Paths::outbox()))
        messages.push_back(entry.path());
    ASSERT_EQ(messages.size(), 1u) << "one message, and nothing else, in the outbox";
    EXPECT_EQ(messages[0].extension(), ".eml");
    EXPECT_EQ(attachmentReadByPython(messages[0], "TalliboBackup.tbk"), attached);
    EXPECT_TRUE(driver.find("Message Saved"));
    EXPECT_TRUE(driver.snapshot("email-backup-kept-in-outbox.png").isOk());
    EXPECT_NE(driver.dumpTree().find(messages[0].filename().string()), std::string::npos) << "the alert names the file";
    ASSERT_TRUE(driver.tap("Open Folder").isOk());
    driver.pumpUntilIdle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::vector<std::string> { "xdg-open", base::Paths::outbox().string() }));
    services::UrlOpener::setLauncher({});

    // The backup archive, the outbox and the message: nothing others can read.
    std::vector<std::string> open;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base::Paths::home())) {
        struct stat info { };
        ::lstat(entry.path().c_str(), &info);
        const auto relative = entry.path().lexically_relative(base::Paths::home()).string();
        const bool ours = !relative.starts_with("attachment");
        if (ours && (info.st_mode & 077) != 0)
            open.push_back(relative);
    }
    ::umask(previousMask);
    EXPECT_EQ(open, std::vector<std::string>());
}

// The Automatic Backup Service screen: signed out it invites to sign in; the button signs in and
// shows the panes; Backup Now uploads and the Restore pane lists the backup; the schedule is
// stored at once; Signout returns to the invitation.
TEST_F(BackupScreensTest, AutomaticBackupScreenSignsInBacksUpAndSignsOut)
{
    auto screen = push(std::make_shared<CloudBackupViewController>());
    EXPECT_TRUE(screen->isShowingSignIn());
    EXPECT_EQ(CloudBackupSettingManager::backupDay(), CloudBackupSettingManager::kWeekly);
    EXPECT_TRUE(base::Defaults::standard().integerForKey("kBackupDay") == CloudBackupSettingManager::kWeekly)
        << "the first opening stores weekly";

    {
        fake::Browser browser;
        tap(CloudBackupViewController::kSignInButtonId);
        ASSERT_TRUE(waitFor([&] { return !screen->isShowingSignIn() && !screen->isWorking(); }));
    }
    auto& backup = *screen->backupView();
    EXPECT_EQ(labelText(*backup.lastDateLabel()), "No backup yet");
    EXPECT_TRUE(backup.nextBackupDateLabel()->isHidden());
    EXPECT_FALSE(screen->restoreView()->noBackupFile()->isHidden());

    tap(BackupView::kBackupButtonId);
    EXPECT_EQ(backup.backupDetailLabel()->text(), "Backup in progress");
    ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
    EXPECT_EQ(backupsOnDrive().size(), 1u);
    EXPECT_EQ(backup.backupDetailLabel()->text(), "Backup Now");
    EXPECT_EQ(labelText(*backup.lastDateLabel()), CloudBackupSettingManager::getLastSuccessfulBackup().value_or("?"));
    EXPECT_EQ(labelText(*backup.nextBackupDateLabel()),
        "Next backup on " + CloudBackupUtils::getLastSuccessfulBackupDate(CloudBackupSettingManager::kWeekly).value());
    auto& restore = *screen->restoreView();
    EXPECT_TRUE(restore.noBackupFile()->isHidden());
    EXPECT_FALSE(restore.newFileView()->isHidden());
    EXPECT_TRUE(restore.oldFileView()->isHidden());
    EXPECT_EQ(restore.newFileNameLabel()->text(), "TalliboBackup");
    EXPECT_EQ(restore.newFileDateLabel()->text(), CloudBackupUtils::dateFormatter(CloudBackupUtils::getCurrentDate()));

    // The Restore pane's button downloads that backup and asks before restoring it.
    screen->segmentCtrl().setSelectedSegmentIndex(1);
    screen->backupRestoreSegmentTapped();
    driver.advance(1);
    tap(RestoreView::kNewRestoreId);
    ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
    ASSERT_TRUE(driver.find(RestoreBackupProcess::confirmationMessage()));
    ASSERT_TRUE(driver.tap("No").isOk());
    driver.pumpUntilIdle();
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped")) << "the download goes with the No";
    screen->segmentCtrl().setSelectedSegmentIndex(0);
    screen->backupRestoreSegmentTapped();
    driver.advance(1);

    tap("BackupView.none");
    EXPECT_EQ(CloudBackupSettingManager::backupDay(), CloudBackupSettingManager::kNoAutomaticBackup);
    EXPECT_EQ(labelText(*backup.nextBackupDateLabel()), "No automatic backup");
    tap("BackupView.monthly");
    EXPECT_EQ(CloudBackupSettingManager::backupDay(), CloudBackupSettingManager::kMonthly);

    tap(CloudBackupViewController::kSignOutButtonId);
    ASSERT_TRUE(driver.tap("OK").isOk());
    ASSERT_TRUE(waitFor([&] { return screen->isShowingSignIn(); }));
    EXPECT_FALSE(LoginController::instance().isGoogleSignedIn());
}

// A failed upload says so and puts the pane back, instead of staying "in progress".
TEST_F(BackupScreensTest, AFailedUploadIsToldAndThePaneSettles)
{
    signIn();
    auto screen = push(std::make_shared<CloudBackupViewController>());
    ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
    cloud.setFailsCreation(true);
    tap(BackupView::kBackupButtonId);
    ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
    EXPECT_TRUE(driver.find("The backup could not be uploaded. Please try again."));
    EXPECT_EQ(screen->backupView()->backupDetailLabel()->text(), "Backup Now");
    EXPECT_TRUE(backupsOnDrive().empty());
    ASSERT_TRUE(driver.tap("Ok").isOk());
}

// The process may write no file past `bytes` while it lives, as a full disk stops writes: a write
// past it fails (EFBIG) instead of ending the process.
class CloudFullDisk {
public:
    explicit CloudFullDisk(std::uintmax_t bytes)
    {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &original_), 0);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = original_;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~CloudFullDisk()
    {
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &original_), 0);
        signal(SIGXFSZ, previous_);
    }
    CloudFullDisk(const CloudFullDisk&) = delete;
    CloudFullDisk& operator=(const CloudFullDisk&) = delete;

private:
    struct rlimit original_ { };
    void (*previous_)(int) = nullptr;
};

// Used to go wrong: a Drive backup that the full disk kept from being made was told as "could not
// be uploaded", and a download the full disk kept from being written as "could not be
// downloaded", with nothing said of the cause. Each names the full disk now; a failure of
// another kind keeps its own words.
TEST_F(BackupScreensTest, AFullDiskIsNamedWhenADriveBackupOrItsDownloadFails)
{
    signIn();
    auto screen = push(std::make_shared<CloudBackupViewController>());
    ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
    {
        CloudFullDisk full(16 << 10); // the snapshot of the store cannot be written
        tap(BackupView::kBackupButtonId);
        ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
    }
    EXPECT_TRUE(driver.find("The backup could not be made because the disk is full. Please free some space and try "
                            "again."))
        << driver.dumpTree();
    EXPECT_TRUE(backupsOnDrive().empty());
    ASSERT_TRUE(driver.tap("Ok").isOk());

    tap(BackupView::kBackupButtonId);
    ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
    ASSERT_EQ(backupsOnDrive().size(), 1u);
    screen->segmentCtrl().setSelectedSegmentIndex(1);
    screen->backupRestoreSegmentTapped();
    driver.advance(1);
    {
        CloudFullDisk full(1); // the download cannot be written
        tap(RestoreView::kNewRestoreId);
        ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
    }
    EXPECT_TRUE(driver.find("The backup could not be downloaded because the disk is full. Please free some space "
                            "and try again."))
        << driver.dumpTree();
    EXPECT_FALSE(driver.find(RestoreBackupProcess::confirmationMessage()));
    ASSERT_TRUE(driver.tap("Ok").isOk());

    // Another failure after a full disk: the upload's own words again.
    screen->segmentCtrl().setSelectedSegmentIndex(0);
    screen->backupRestoreSegmentTapped();
    driver.advance(1);
    cloud.setFailsCreation(true);
    tap(BackupView::kBackupButtonId);
    ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
    EXPECT_TRUE(driver.find("The backup could not be uploaded. Please try again."));
    ASSERT_TRUE(driver.tap("Ok").isOk());
}

// The pictures to look at, in a light and a dark theme, on a phone and a tablet.
class BackupScreensSnapshotTest : public BackupScreensTest, public ::testing::WithParamInterface<const char*> {
protected:
    BackupScreensSnapshotTest()
        : BackupScreensTest(GetParam())
    {
    }

    void snap(const std::string& name)
    {
        driver.advance(1);
        driver.pumpUntilIdle();
        std::string device = std::string(GetParam()) == "iPad" ? "-tablet" : "";
        ASSERT_TRUE(driver.snapshot(name + device + ".png").isOk()) << name;
    }
};

TEST_P(BackupScreensSnapshotTest, EmailBackupProgressAndAutomaticBackup)
{
    signIn();
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        CustomThemes::setCustomThemes(); // the bars of the app, as the theme chooser sets them
        std::string suffix = std::string(theme) == "Tallibo Light" ? "-light" : "-dark";
        push(std::make_shared<ImportExportBackupViewController>());
        snap("backup-email" + suffix);

        auto progress = std::make_shared<RestoreProgressView>(window->bounds());
        window->addSubview(progress);
        progress->setStep("Adding the backup's data", 0.4f);
        snap("backup-restore-progress" + suffix);
        progress->removeFromSuperview();

        LoginController::instance().reset();
        push(std::make_shared<CloudBackupViewController>());
        snap("backup-automatic-signed-out" + suffix);
        signIn();
        auto screen = push(std::make_shared<CloudBackupViewController>());
        ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
        if (backupsOnDrive().size() < 2) {
            // Two backups, five hours apart, on the Drive's clock too.
            cloud.setClock(static_cast<long long>(base::Clock::now().timeIntervalSince1970()));
            tap(BackupView::kBackupButtonId);
            ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
            base::Clock::set(base::Clock::now().dateByAddingTimeInterval(3600 * 5));
            cloud.setClock(static_cast<long long>(base::Clock::now().timeIntervalSince1970()));
            tap(BackupView::kBackupButtonId);
            ASSERT_TRUE(waitFor([&] { return !screen->isWorking(); }));
        }
        snap("backup-automatic-backup" + suffix);
        screen->segmentCtrl().setSelectedSegmentIndex(1);
        screen->backupRestoreSegmentTapped();
        snap("backup-automatic-restore" + suffix);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, BackupScreensSnapshotTest, ::testing::Values("iPhone 6", "iPad"));

} // namespace
