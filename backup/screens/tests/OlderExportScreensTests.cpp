// The navigation-based export screens: the choices on pushed lists, the e-mail with the export
// attached, and the upload to a local test drive.
#include <gtest/gtest.h>

#include "platform/services/MailComposer.h"
#include "platform/services/SignInClient.h"
#include "platform/services/tests/FakeCloud.h"
#include "platform/ui/NavigationController.h"

#include "ExportScreensTestSupport.h"
#include "backup/CsvExportWriter.h"
#include "backup/screens/ExportPeriodViewCtrl.h"
#include "backup/screens/ExportTransTypeViewCtrl.h"
#include "backup/screens/ExportViewAccountListCtrl.h"
#include "backup/screens/ExportViewCtrl.h"
#include "backup/screens/GDriveViewController.h"
#include "backup/screens/SelectDateRangeView.h"
#include "backup/screens/UploadGDriveViewCtrl.h"
#include "interface/VXMailViewController.h"

namespace {

class OlderExportScreensTest : public exporttest::ExportScreenTest {
protected:
    void SetUp() override
    {
        exporttest::ExportScreenTest::SetUp();
        navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
        root->presentViewController(navigation, false, {});
        driver.pumpUntilIdle();
    }

    void TearDown() override
    {
        (void)services::SignInClient::shared().signOutAndWait();
        exporttest::ExportScreenTest::TearDown();
    }

    void push(const std::shared_ptr<ui::ViewController>& screen)
    {
        navigation->pushViewController(screen, false);
        driver.advance(1);
        driver.pumpUntilIdle();
    }

    // Taps and lets a push or pop run to its end.
    void step(const std::string& identifier)
    {
        tap(identifier);
        driver.advance(1);
        driver.pumpUntilIdle();
    }

    template <typename Screen> Screen* top() const { return dynamic_cast<Screen*>(navigation->topViewController()); }

    std::shared_ptr<ui::NavigationController> navigation;
};

} // namespace

TEST_F(OlderExportScreensTest, ChoicesMadeOnTheListsAreKeptAndMailed)
{
    configureMail();
    auto work = makeAccount("All"); // an account may be called "All"
    addRow("Income", work, "2500", "Salary", storetest::at(2026, 1, 12, 9));
    addRow("Expense", work, "40", "Fuel", storetest::at(2026, 1, 14, 8));
    addRow("Income", home, "7", "Gift", storetest::at(2026, 1, 13)); // another account: not exported

    auto screen = std::make_shared<ExportViewCtrl>();
    screen->setRootViewCtrl_(frame);
    push(screen);
    EXPECT_EQ(screen->rowValues(), (std::vector<std::string> { "Home", "This Month", "All" }));
    EXPECT_TRUE(driver.find("EMAIL PREFERENCES"));
    EXPECT_TRUE(driver.find("Send Report to Email"));

    struct Case {
        int row; // of the export screen
        const char* list; // the list's title
        int tickedFirst; // the row ticked when the list opens
        int tap; // the row tapped, or -1 to leave with Back at once
        std::vector<std::string> values; // the export screen's values afterwards
    };
    const Case cases[] = {
        { 0, "Select Account", 2, 1, { "All", "This Month", "All" } }, // the account named "All"
        { 1, "Select Period", 2, 1, { "All", "This Week", "All" } },
        { 1, "Select Period", 1, -1, { "All", "This Week", "All" } }, // reopened on the choice
        { 2, "Select Transactions", 0, 1, { "All", "This Week", "Income" } },
        { 2, "Select Transactions", 1, -1, { "All", "This Week", "Income" } },
        { 1, "Select Period", 1, 2, { "All", "This Month", "Income" } },
    };
    for (const auto& c : cases) {
        step("Email Transactions.row" + std::to_string(c.row));
        auto* list = dynamic_cast<ExportListScreen*>(navigation->topViewController());
        ASSERT_TRUE(list) << c.list;
        EXPECT_EQ(list->title(), c.list);
        EXPECT_EQ(list->tickedRow(), c.tickedFirst) << c.list;
        if (c.tap >= 0) {
            step(std::string(c.list) + ".row" + std::to_string(c.tap));
            EXPECT_EQ(list->tickedRow(), c.tap) << c.list;
        }
        step("BackButton");
        ASSERT_EQ(navigation->topViewController(), screen.get()) << c.list;
        EXPECT_EQ(screen->rowValues(), c.values) << c.list << " row " << c.tap;
    }
    auto* accounts = [&] {
        step("Email Transactions.row0");
        return top<ExportViewAccountListCtrl>();
    }();
    ASSERT_TRUE(accounts);
    EXPECT_EQ(accounts->rowTexts(), (std::vector<std::string> { "All", "All", "Home" }));
    EXPECT_EQ(accounts->tickedRow(), 1) << "the account named All, not the All row";
    step("BackButton");

    // The green row sends the export of the account named "All" alone.
    auto sendRow = driver.findId("GreenBorderTableViewCell Send Email");
    ASSERT_TRUE(sendRow) << driver.dumpTree();
    ASSERT_TRUE(driver.tapView(sendRow).isOk());
    ASSERT_TRUE(waitFor([&] { return screen->presentedViewController() != nullptr; }));
    auto* mailNavigation = dynamic_cast<ui::NavigationController*>(screen->presentedViewController());
    ASSERT_TRUE(mailNavigation);
    auto* mail = dynamic_cast<VXMailViewController*>(mailNavigation->topViewController());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->composer().subject(), "Tallibo Transactions - 15/Jan/2026");
    auto message = mail->composer().mimeMessage();
    EXPECT_NE(message.find("Tallibo.csv"), std::string::npos);
    EXPECT_NE(message.find("text/csv"), std::string::npos);
    auto exported = exporttest::readFile(CsvExportWriter().applicationDocumentsDirectory() / "Tallibo.csv");
    EXPECT_NE(exported.find("Account,All,,,\nDuration"), std::string::npos) << exported;
    EXPECT_NE(exported.find("Salary,2500,,"), std::string::npos) << exported;
    EXPECT_EQ(exported.find("Fuel"), std::string::npos) << "incomes only";
    EXPECT_EQ(exported.find("Gift"), std::string::npos) << "one account only";
    ASSERT_TRUE(driver.tap("Cancel").isOk());
    ASSERT_TRUE(waitFor([&] { return !screen->presentedViewController(); }));
    EXPECT_EQ(navigation->topViewController(), screen.get()) << "the screen stays";
}

TEST_F(OlderExportScreensTest, CustomRangeAndADeletedAccount)
{
    auto work = makeAccount("Work");
    auto screen = std::make_shared<ExportViewCtrl>();
    screen->setRootViewCtrl_(frame);
    push(screen);
    step("Email Transactions.row0");
    step("Select Account.row2");
    step("BackButton");
    EXPECT_EQ(screen->rowValues()[0], "Work");

    // The range chooser opens over the window; a cancel leaves the period, chosen dates replace it.
    step("Email Transactions.row1");
    auto* periods = top<ExportPeriodViewCtrl>();
    ASSERT_TRUE(periods);
    step("Select Period.row4");
    ASSERT_TRUE(driver.findId("SelectDateRangeView.done")) << driver.dumpTree();
    tap("SelectDateRangeView.cancel");
    settle();
    EXPECT_EQ(periods->tickedRow(), 2);
    step("Select Period.row4");
    tap("SelectDateRangeView.done");
    settle();
    EXPECT_TRUE(periods->isCustomSelected());
    EXPECT_EQ(periods->tickedRow(), 4);
    EXPECT_EQ(periods->rowTexts()[4], "Jan 15, 2026 - Jan 15, 2026");
    step("BackButton");
    EXPECT_EQ(screen->rowValues()[1], "Jan 15, 2026 - Jan 15, 2026");

    // The chosen account is deleted: the next appearance falls back to the default account.
    context->deleteObject(work);
    ASSERT_TRUE(context->save().isOk());
    step("Email Transactions.row2");
    step("BackButton");
    EXPECT_EQ(screen->rowValues()[0], "Home");
}

TEST_F(OlderExportScreensTest, UploadScreenPutsTheExportOnTheDriveAndSignsOut)
{
    fake::Cloud cloud;
    cloud.configureSettings();
    {
        fake::Browser browser;
        ASSERT_TRUE(services::SignInClient::shared().signInAndWait("").user);
    }
    addRow("Expense", home, "12.5", "Food", storetest::at(2026, 1, 3, 13));
    auto screen = std::make_shared<UploadGDriveViewCtrl>();
    screen->setRootViewCtrl_(frame);
    push(screen);
    EXPECT_TRUE(driver.find("UPLOAD PREFERENCES"));
    EXPECT_TRUE(driver.find("Upload to Google drive"));
    tap("Upload Spreadsheet.arrow");
    ASSERT_TRUE(waitFor([&] { return top<GDriveViewController>() != nullptr; }));
    driver.advance(1);
    driver.pumpUntilIdle();
    auto* drive = top<GDriveViewController>();
    ASSERT_TRUE(drive->isUploadViewShown());
    tap("GDriveViewController.upload");
    ASSERT_TRUE(waitFor([&] { return !drive->isUploading(); }));
    EXPECT_EQ(drive->messageText(), "Upload Successful");
    auto files = cloud.files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "Tallibo 15-Jan-2026");
    EXPECT_EQ(files[0].mimeType, "text/csv");
    EXPECT_EQ(
        files[0].content, exporttest::readFile(CsvExportWriter().applicationDocumentsDirectory() / "Tallibo.csv"));
    EXPECT_NE(files[0].content.find("Food,,12.5,Jan 3 2026,"), std::string::npos) << files[0].content;

    tap("GDriveViewController.signout");
    ASSERT_TRUE(driver.tap("OK").isOk());
    ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 1; }));
    EXPECT_FALSE(services::SignInClient::shared().currentUser());
    auto log = exporttest::readFile(base::Paths::logs() / "tallibo.log");
    EXPECT_EQ(log.find("ana@example.com"), std::string::npos) << log;
    EXPECT_EQ(log.find("Ana Lima"), std::string::npos) << log;
}
