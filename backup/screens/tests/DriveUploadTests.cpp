// The spreadsheet upload: the export popup writes the CSV, the Drive popup signs in and uploads
// exactly that export to a local test drive, where it reads back as the store's rows.
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/SignInClient.h"
#include "platform/services/tests/FakeCloud.h"

#include "ExportScreensTestSupport.h"
#include "backup/CsvExportWriter.h"
#include "backup/screens/GoogleDriveView.h"
#include "backup/screens/LoginController.h"
#include "backup/screens/SelectExportAccountListView.h"
#include "backup/screens/SpreadsheetSignIn.h"
#include "backup/screens/UploadToDriveView.h"

namespace {

using exporttest::parseCsv;
using exporttest::Records;

// Each account's name and its record lines (between the column line and the closing period line).
std::string describeBlocks(const Records& records)
{
    std::string text;
    bool inside = false;
    for (const auto& record : records) {
        if (record.size() > 1 && record[0] == "Account")
            text += "[" + record[1] + "]";
        else if (!record.empty() && record[0] == "Category")
            inside = true;
        else if (!record.empty() && record[0] == "Duration" && inside)
            inside = false;
        else if (inside) {
            std::string line;
            for (const auto& field : record)
                line += (line.empty() ? "" : "|") + field;
            text += " " + line + ";";
        }
    }
    return text;
}

// A sign-in that never gets an account, as when the user closes every invitation to sign in.
class ScriptedSignIn : public SpreadsheetSignIn {
public:
    std::shared_ptr<services::Authorizer> authorizer() const override { return nullptr; }
    std::string signedInEmail() const override { return {}; }
    void signInSilently(Completion completion) override
    {
        completion(base::Status::refused("the user chose not to sign in"));
    }
    void signOut(Completion completion) override { completion(base::Status::ok()); }
};

class DriveUploadTest : public exporttest::ExportScreenTest {
protected:
    void SetUp() override
    {
        exporttest::ExportScreenTest::SetUp();
        cloud.configureSettings();
        SpreadsheetSignIn::setInstance(nullptr);
        // The sign-in controller's own questions go over the app's main window.
        AppCentral::instance().setMainWindow(window);
    }

    void TearDown() override
    {
        LoginController::instance().reset();
        (void)services::SignInClient::shared().signOutAndWait();
        AppCentral::instance().setMainWindow(nullptr);
        SpreadsheetSignIn::setInstance(nullptr);
        exporttest::ExportScreenTest::TearDown();
    }

    // Signs the test account in through the browser, as the backup screens do.
    void signIn()
    {
        fake::Browser browser;
        std::optional<bool> answer;
        LoginController::instance().signInWithCompletion(
            [&](const base::Status& signedIn) { answer = signedIn.isOk(); });
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        ASSERT_TRUE(*answer);
    }

    std::shared_ptr<UploadToDriveView> openUpload()
    {
        // As the app opens it: over the view of the controller on top.
        auto popup = UploadToDriveView::create(window->bounds(), frame);
        root->view()->addSubview(popup);
        driver.pumpUntilIdle();
        return popup;
    }

    // Taps the upload popup's button and waits for the Drive popup.
    std::shared_ptr<GoogleDriveView> exportToDrive(const std::shared_ptr<UploadToDriveView>& popup)
    {
        tap("UploadToDriveView.send");
        EXPECT_TRUE(waitFor([&] { return !popup->isExporting(); }));
        return popup->driveView();
    }

    std::string log() const { return exporttest::readFile(base::Paths::logs() / "tallibo.log"); }

    fake::Cloud cloud;
};

} // namespace

TEST_F(DriveUploadTest, UploadsOneAccountsMonthThatReadsBackAsTheStoreHoldsIt)
{
    auto work = makeAccount("Zelda Q. Public");
    // The test clock stands at 15 January 2026, 12:00 UTC.
    addRow("Income", work, "2500", "Salary", storetest::at(2026, 1, 2, 9));
    addRow("Expense", work, "12.5", "Food, fresh", storetest::at(2026, 1, 3, 13), "Lunch \"at noon\"");
    addRow("Expense", work, "99", "Rent", storetest::at(2025, 12, 30)); // last month: not exported
    addRow("Income", home, "7", "Gift", storetest::at(2026, 1, 5)); // another account: not exported
    signIn();

    auto popup = openUpload();
    EXPECT_EQ(popup->rowValues(), (std::vector<std::string> { "Home", "This Month", "All" }));
    EXPECT_TRUE(driver.find("Upload Spreadsheet"));
    tap("UploadToDriveView.row0");
    tap("SelectExportAccountListView.row2");
    settle();
    EXPECT_EQ(popup->rowValues()[0], "Zelda Q. Public");

    auto drive = exportToDrive(popup);
    ASSERT_TRUE(drive) << driver.dumpTree();
    driver.pumpUntilIdle();
    EXPECT_TRUE(drive->isUploadAreaShown());
    EXPECT_EQ(drive->emailText(), "ana@example.com");
    tap("GoogleDriveView.upload");
    ASSERT_TRUE(waitFor([&] { return !drive->isUploading(); }));
    EXPECT_EQ(drive->messageText(), "Upload Successful");

    auto files = cloud.files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "Tallibo 15-Jan-2026");
    EXPECT_EQ(files[0].mimeType, "text/csv");
    EXPECT_EQ(files[0].parent, "root") << "no folder: the top of the drive";
    EXPECT_EQ(
        files[0].content, exporttest::readFile(CsvExportWriter().applicationDocumentsDirectory() / "Tallibo.csv"));
    EXPECT_EQ(describeBlocks(parseCsv(files[0].content)),
        "[Zelda Q. Public] Salary|2500||Jan 2 2026|; Food, fresh||12.5|Jan 3 2026|Lunch \"at noon\";");

    // The card fades away after about a second and a half, and its text goes.
    driver.advance(2.5);
    driver.pumpUntilIdle();
    EXPECT_EQ(drive->messageText(), "");
    // Nothing in the log names the account or its address.
    for (const char* secret : { "ana@example.com", "Ana Lima", "Zelda" })
        EXPECT_EQ(log().find(secret), std::string::npos) << secret << " in:\n" << log();
}

TEST_F(DriveUploadTest, FailuresAreShownAndNoOlderFileIsUploaded)
{
    addRow("Income", home, "5", "Salary", storetest::at(2026, 1, 4));
    signIn();
    auto file = CsvExportWriter().applicationDocumentsDirectory() / "Tallibo.csv";
    // An earlier export, then something in the file's place that no write can replace.
    std::ofstream(file) << "Account,Old,,,\n";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "blocker");

    auto popup = openUpload();
    EXPECT_FALSE(exportToDrive(popup));
    EXPECT_TRUE(driver.find("The transactions could not be exported, so nothing was uploaded."));
    ASSERT_TRUE(driver.tap("Ok").isOk());
    EXPECT_TRUE(cloud.files().empty());

    // Written again, the export goes up; a drive that refuses the upload is shown as such.
    std::filesystem::remove_all(file);
    auto drive = exportToDrive(popup);
    ASSERT_TRUE(drive);
    driver.pumpUntilIdle();
    // The access token runs out and the sign-in is withdrawn: the drive refuses the upload.
    cloud.expireAccessTokens();
    ASSERT_TRUE(services::SignInClient::shared().signOutAndWait());
    tap("GoogleDriveView.upload");
    ASSERT_TRUE(waitFor([&] { return !drive->isUploading(); }));
    EXPECT_EQ(drive->messageText(), "Upload Failed");
    EXPECT_TRUE(cloud.files().empty());
    EXPECT_NE(log().find("An error occurred: the spreadsheet could not be uploaded"), std::string::npos);
    EXPECT_EQ(log().find("ana@example.com"), std::string::npos);
}

TEST_F(DriveUploadTest, WithoutAnAccountTheUserIsToldAndCanLeave)
{
    SpreadsheetSignIn::setInstance(std::make_shared<ScriptedSignIn>());
    auto popup = openUpload();
    auto drive = exportToDrive(popup);
    ASSERT_TRUE(drive);
    driver.pumpUntilIdle();
    EXPECT_FALSE(drive->isUploadAreaShown());
    EXPECT_EQ(drive->messageText(), "Not signed in to Google drive");
    tap("GoogleDriveView.cancel");
    driver.advance(1);
    driver.pumpUntilIdle();
    EXPECT_FALSE(drive->window());
    EXPECT_TRUE(popup->window()) << "the first popup shows again";
}

// Without a sign-in client id Upload Spreadsheet showed an empty panel that never changed; then
// it named setting names, the settings file and an environment variable, spoke of "Cloud backup"
// and told a user who never signed in to sign in again. The panel says that this installation
// has no cloud sign-in and where that is explained, and Cancel leads back.
TEST_F(DriveUploadTest, WithoutAClientIdThePanelSaysWhatIsMissing)
{
    const std::string expected = "This installation of Tallibo has no cloud sign-in, so nothing can be uploaded to "
                                 "the cloud. The README that comes with Tallibo explains how to set one up.";
    services::ServiceSettings::set(services::ServiceSettings::Setting::SignInClientId, "");
    auto popup = openUpload();
    auto drive = exportToDrive(popup);
    ASSERT_TRUE(drive);
    ASSERT_TRUE(waitFor([&] { return !drive->detailText().empty(); }));
    EXPECT_EQ(drive->detailText(), expected);
    EXPECT_FALSE(drive->isUploadAreaShown());
    EXPECT_EQ(drive->messageText(), "");
    driver.advance(LoginController::kWarningDelaySeconds + 1);
    driver.pumpUntilIdle();
    EXPECT_EQ(drive->detailText(), expected) << "the panel keeps saying it";
    EXPECT_TRUE(driver.snapshot("upload-spreadsheet-without-client-id.png").isOk());
    tap("GoogleDriveView.cancel");
    driver.advance(1);
    driver.pumpUntilIdle();
    EXPECT_FALSE(drive->window());
}

TEST_F(DriveUploadTest, SignOutEndsTheSignInAndClosesTheDrivePopup)
{
    signIn();
    auto popup = openUpload();
    auto drive = exportToDrive(popup);
    ASSERT_TRUE(drive);
    driver.pumpUntilIdle();
    ASSERT_TRUE(drive->isUploadAreaShown());

    tap("GoogleDriveView.signout");
    EXPECT_TRUE(driver.find("Do you want to sign out of device"));
    ASSERT_TRUE(driver.tap("OK").isOk());
    driver.advance(1);
    driver.pumpUntilIdle();
    // The sign-in controller asks once more in its own words.
    EXPECT_TRUE(driver.find("Do you want to signout of cloud services? You will no longer be able to sync lists or "
                            "backup data to the cloud."))
        << driver.dumpTree();
    ASSERT_TRUE(driver.tap("OK").isOk());
    ASSERT_TRUE(waitFor([&] { return !services::SignInClient::shared().currentUser() && !drive->window(); }));
    EXPECT_FALSE(services::SignInClient::shared().hasPreviousSignIn());
    EXPECT_TRUE(popup->window()) << "the first popup shows again";
}
