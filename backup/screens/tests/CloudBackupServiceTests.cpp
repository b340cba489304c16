#include <set>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/TimeZone.h"

#include "backup/CloudBackupSettingManager.h"
#include "backup/CloudBackupUtils.h"
#include "backup/screens/AutoBackupViewController.h"
#include "backup/screens/CloudBackupService.h"
#include "backup/screens/SignInWarningView.h"
#include "backup/screens/tests/CloudBackupTestSupport.h"
#include "interface/AppSettingManager.h"
#include "store/AccountManager.h"

namespace {

using cloudtest::Answers;

constexpr long long kDay = 24 * 60 * 60;

class CloudBackupServiceTest : public cloudtest::CloudBackupTest {
protected:
    std::shared_ptr<CloudBackupService> signedInService()
    {
        auto service = std::make_shared<CloudBackupService>();
        service->driveService().setAuthorizer(LoginController::instance().authorizer());
        return service;
    }

    // Runs the step and answers its one answer.
    base::Status run(const std::function<void(CloudBackupService::Completion)>& step)
    {
        Answers answers;
        step(answers.completion());
        EXPECT_TRUE(waitFor([&] { return !answers.values.empty(); }));
        EXPECT_EQ(answers.values.size(), 1u) << "one answer";
        return answers.statuses.empty() ? base::Status::other("no answer") : answers.statuses.front();
    }

    std::set<std::string> accountNames()
    {
        std::set<std::string> names;
        for (const auto& row : AccountManager().getAccountList())
            names.insert(row->text("name"));
        return names;
    }

    // A backup file in the folder, made `daysAgo` days before now by the Drive's clock.
    void putBackup(const std::string& folder, const std::string& name, long long daysAgo)
    {
        auto now = static_cast<long long>(base::Clock::now().timeIntervalSince1970());
        cloud.setClock(now - daysAgo * kDay);
        cloud.addFile({ "", name, RestoreBackedUpData::kMimeType, folder, "archive", "" });
    }

    std::string makeFolder()
    {
        cloud.addFile({ "", "TalliboBackup", services::DriveClient::kFolderMimeType, "root", "", "" });
        return cloud.files().back().id;
    }
};

// The road of a user: sign in, back up now, list, restore the newest (after the question), sign out.
TEST_F(CloudBackupServiceTest, SignInBackUpListRestoreAndSignOut)
{
    account(*context, "Trip", "trip-id");
    ASSERT_TRUE(context->save().isOk());
    signIn();
    auto service = signedInService();
    ASSERT_TRUE(run([&](auto done) { service->checkIfFolderExistWithCompletion(done); }));
    ASSERT_TRUE(CloudBackupSettingManager::getFolderId());
    EXPECT_TRUE(CloudBackupUtils::isFirstTimeBackup());

    ASSERT_TRUE(run([&](auto done) { service->uploadFileToCloud(done); }));
    auto files = backupsOnDrive();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, CloudBackupService::backupFileName(CloudBackupUtils::getCurrentDate()));
    EXPECT_EQ(files[0].mimeType, "application/tallibobackup");
    EXPECT_FALSE(CloudBackupUtils::isFirstTimeBackup()) << "the upload notes the last successful backup";
    EXPECT_EQ(CloudBackupSettingManager::getLastSuccessfulBackup(),
        CloudBackupUtils::dateFormatter(*service->currentBackupTime()));

    ASSERT_TRUE(run([&](auto done) { service->getFileListWithCompletion(done); }));
    ASSERT_EQ(service->fileNameArray_(), std::vector<std::string> { files[0].name });

    // The account goes; restoring the newest backup brings it back once "Yes" is tapped.
    for (const auto& row : AccountManager().getAccountList())
        context->deleteObject(row);
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(accountNames().empty());
    ASSERT_TRUE(run([&](auto done) { service->downloadAndRestoreFile(service->fileArray()[0].identifier, done); }));
    ASSERT_TRUE(driver.find(RestoreBackupProcess::confirmationMessage()));
    ASSERT_TRUE(driver.tap("Yes").isOk());
    ASSERT_TRUE(waitFor([] { return !RestoreBackupProcess::instance().isRestoring(); }));
    EXPECT_EQ(accountNames(), std::set<std::string> { "Trip" });
    ASSERT_TRUE(driver.find(RestoreBackupProcess::successMessage()));
    ASSERT_TRUE(driver.tap("Ok").isOk());
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped")) << "the download is gone";

    Answers signedOut;
    LoginController::instance().signOutWithCompletion(signedOut.completion());
    driver.pumpUntilIdle();
    ASSERT_TRUE(driver.tap("OK").isOk());
    ASSERT_TRUE(waitFor([&] { return !signedOut.values.empty(); }));
    EXPECT_EQ(signedOut.values, std::vector<bool> { true });
    EXPECT_FALSE(LoginController::instance().isGoogleSignedIn());
    EXPECT_FALSE(LoginController::instance().authorizer());
    EXPECT_FALSE(cloud.revokedTokens().empty());
}

// The automatic rule: backups on the Drive × schedule × days since the newest × listing.
TEST(AutomaticBackupRule, UploadsOnlyWhenDue)
{
    constexpr auto kWeekly = CloudBackupSettingManager::kWeekly;
    constexpr auto kMonthly = CloudBackupSettingManager::kMonthly;
    constexpr auto kNone = CloudBackupSettingManager::kNoAutomaticBackup;
    const struct {
        std::size_t files;
        std::int64_t day;
        int days;
        bool listed;
        bool due;
    } cases[] = {
        // An empty or nearly empty Drive gets a backup at once, whatever the days...
        { 0, kWeekly, 0, true, true },
        { 1, kWeekly, 0, true, true },
        { 1, kMonthly, 3, true, true },
        // ...but never without the user's schedule or after a failed listing.
        { 0, kNone, 0, true, false },
        { 1, kNone, 40, true, false },
        { 0, kWeekly, 0, false, false },
        { 1, kMonthly, 40, false, false },
        { 2, kWeekly, 40, false, false },
        // Two or more: weekly after 7 days, monthly after the month's days (31 here).
        { 2, kWeekly, 6, true, false },
        { 2, kWeekly, 7, true, true },
        { 3, kWeekly, 8, true, true },
        { 2, kMonthly, 7, true, false },
        { 2, kMonthly, 30, true, false },
        { 2, kMonthly, 31, true, true },
        { 2, kNone, 400, true, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CloudBackupService::isAutomaticBackupDue(c.listed, c.files, c.day, c.days, 31), c.due)
            << c.files << " files, day " << c.day << ", " << c.days << " days, listing " << c.listed;
    }
}

// The automatic backup of a launch against the Drive, for the rows of the rule that need it.
TEST_F(CloudBackupServiceTest, TheLaunchBacksUpOnlyWhenDue)
{
    signIn();
    struct Case {
        const char* name;
        std::int64_t day;
        std::vector<long long> ages; // days, of the backups already there
        bool failsListing;
        std::size_t uploads;
    };
    const Case cases[] = {
        { "empty Drive, weekly", CloudBackupSettingManager::kWeekly, {}, false, 1 },
        { "empty Drive, no automatic backup", CloudBackupSettingManager::kNoAutomaticBackup, {}, false, 0 },
        { "two, newest 5 days old", CloudBackupSettingManager::kWeekly, { 5, 12 }, false, 0 },
        { "two, newest 8 days old", CloudBackupSettingManager::kWeekly, { 8, 15 }, false, 1 },
        { "listing fails", CloudBackupSettingManager::kWeekly, {}, true, 0 },
    };
    for (const auto& c : cases) {
        base::Defaults::standard().removeObjectForKey("gDriveFolderId");
        auto folder = makeFolder();
        int n = 0;
        for (auto age : c.ages)
            putBackup(folder, "TalliboBackup old" + std::to_string(++n) + ".tbk", age);
        CloudBackupSettingManager::setBackupDay(c.day);
        cloud.setFailsListings(false);
        auto before = cloud.uploads();
        auto controller = std::make_shared<AutoBackupViewController>();
        (void)controller->view();
        // The folder check lists too: fail only the listing of the backups.
        std::optional<bool> finished; // whether a backup was uploaded
        if (c.failsListing) {
            controller->cloudBackupService()->driveService().setAuthorizer(LoginController::instance().authorizer());
            ASSERT_TRUE(
                run([&](auto done) { controller->cloudBackupService()->checkIfFolderExistWithCompletion(done); }));
            cloud.setFailsListings(true);
            controller->cloudBackupService()->getFileListWithCompletion([&](const base::Status& listed) {
                controller->cloudBackupService()->performAutoBackup(
                    listed.isOk(), [&](const base::Status& uploaded) { finished = uploaded.isOk(); });
            });
        } else {
            controller->fireBackup([&](const base::Status& uploaded) { finished = uploaded.isOk(); });
        }
        ASSERT_TRUE(waitFor([&] { return finished.has_value(); })) << c.name;
        EXPECT_EQ(std::size_t(cloud.uploads() - before), c.uploads) << c.name;
        EXPECT_EQ(*finished, c.uploads == 1) << c.name;
        cloud.setFailsListings(false);
        cloud.clearFiles(); // each case starts from a Drive of its own
    }
}

// Three backups: the oldest by the Drive's creation time goes, whatever the order listed or the
// names say; the newest is the last successful backup.
TEST_F(CloudBackupServiceTest, RetentionFollowsTheCreationTimes)
{
    signIn();
    auto folder = makeFolder();
    CloudBackupSettingManager::setFolderId(folder);
    // Listed newest first is not what the Drive promises: here the newest is listed in the middle,
    // and the names (12-hour times of an earlier version) would order them wrongly.
    putBackup(folder, "TalliboBackup 10-Jan-2026 11:00.tbk", 3);
    putBackup(folder, "TalliboBackup 09-Jan-2026 01:00.tbk", 1);
    putBackup(folder, "TalliboBackup 12-Jan-2026 09:00.tbk", 9);
    auto service = signedInService();
    ASSERT_TRUE(run([&](auto done) { service->getFileListWithCompletion(done); }));
    EXPECT_EQ(service->fileNameArray_(),
        (std::vector<std::string> { "TalliboBackup 09-Jan-2026 01:00.tbk", "TalliboBackup 10-Jan-2026 11:00.tbk",
            "TalliboBackup 12-Jan-2026 09:00.tbk" }));
    ASSERT_TRUE(waitFor([&] { return backupsOnDrive().size() == 2; }));
    std::set<std::string> kept;
    for (const auto& file : backupsOnDrive())
        kept.insert(file.name);
    EXPECT_EQ(
        kept, (std::set<std::string> { "TalliboBackup 09-Jan-2026 01:00.tbk", "TalliboBackup 10-Jan-2026 11:00.tbk" }));
    auto newest = base::Clock::now().dateByAddingTimeInterval(-double(kDay));
    auto shiftedNewest = newest.dateByAddingTimeInterval(base::TimeZone::device().secondsFromGMT(newest));
    EXPECT_EQ(CloudBackupSettingManager::getLastSuccessfulBackupDate(), shiftedNewest);
    EXPECT_EQ(service->latestBackupTime(), shiftedNewest);
}

// Several backup folders (two devices made one at once) resolve to the oldest; a folder that
// could not be made is no success.
TEST_F(CloudBackupServiceTest, FolderCheckKnowsItsFolderOrFails)
{
    signIn();
    auto service = signedInService();
    cloud.setFailsCreation(true);
    EXPECT_FALSE(run([&](auto done) { service->checkIfFolderExistWithCompletion(done); }));
    EXPECT_FALSE(CloudBackupSettingManager::getFolderId());
    cloud.setFailsCreation(false);

    auto now = static_cast<long long>(base::Clock::now().timeIntervalSince1970());
    cloud.setClock(now - 10);
    cloud.addFile({ "newer-folder", "TalliboBackup", services::DriveClient::kFolderMimeType, "root", "", "" });
    cloud.setClock(now - 1000);
    cloud.addFile({ "older-folder", "TalliboBackup", services::DriveClient::kFolderMimeType, "root", "", "" });
    EXPECT_TRUE(run([&](auto done) { service->checkIfFolderExistWithCompletion(done); }));
    EXPECT_EQ(CloudBackupSettingManager::getFolderId(), "older-folder");
}

// A restore downloads the chosen file by its identifier into a file of our naming: a remote name
// never becomes a path, and a file the listing does not hold is an error.
TEST_F(CloudBackupServiceTest, DownloadsByIdentifierIntoAFileOfItsOwn)
{
    signIn();
    auto folder = makeFolder();
    CloudBackupSettingManager::setFolderId(folder);
    putBackup(folder, "../../../escaped.tbk", 1);
    putBackup(folder, "TalliboBackup 09-Jan-2026 13:00.tbk", 2);
    auto service = signedInService();
    ASSERT_TRUE(run([&](auto done) { service->getFileListWithCompletion(done); }));
    auto unknown = run([&](auto done) { service->downloadAndRestoreFile("no-such-file", done); });
    EXPECT_FALSE(unknown);
    EXPECT_EQ(int(unknown.kind()), int(base::Status::Kind::NotFound)) << unknown.message();
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped"));
    EXPECT_FALSE(driver.find(RestoreBackupProcess::confirmationMessage()));

    ASSERT_TRUE(run([&](auto done) { service->downloadAndRestoreFile(service->fileArray()[0].identifier, done); }));
    ASSERT_TRUE(driver.find(RestoreBackupProcess::confirmationMessage()));
    std::vector<std::filesystem::path> downloads;
    for (const auto& entry : std::filesystem::directory_iterator(base::Paths::documents() / "Unzipped"))
        downloads.push_back(entry.path());
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_TRUE(downloads[0].filename().string().starts_with("download-")) << downloads[0];
    EXPECT_FALSE(std::filesystem::exists(base::Paths::home() / "escaped.tbk"));
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents().parent_path().parent_path() / "escaped.tbk"));
    ASSERT_TRUE(driver.tap("No").isOk());
    driver.pumpUntilIdle();
    EXPECT_FALSE(std::filesystem::exists(downloads[0])) << "answered, the download goes";
}

} // namespace
