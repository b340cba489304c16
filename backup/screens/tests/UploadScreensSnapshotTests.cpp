#include <gtest/gtest.h>

#include "platform/services/Authorizer.h"
#include "platform/ui/NavigationController.h"

#include "ExportScreensTestSupport.h"
#include "backup/screens/ExportViewCtrl.h"
#include "backup/screens/GDriveViewController.h"
#include "backup/screens/GoogleDriveView.h"
#include "backup/screens/SpreadsheetSignIn.h"
#include "backup/screens/SyncViewController.h"
#include "backup/screens/UploadGDriveViewCtrl.h"
#include "backup/screens/UploadToDriveView.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"

namespace {

// A signed-in account for pictures: the drive is never asked anything.
class PictureSignIn : public SpreadsheetSignIn {
public:
    std::shared_ptr<services::Authorizer> authorizer() const override
    {
        return std::make_shared<services::OAuthAuthorizer>("", base::Date(0), "");
    }
    std::string signedInEmail() const override { return "ana@example.com"; }
    void signInSilently(Completion completion) override { completion(base::Status::ok()); }
    void signOut(Completion completion) override { completion(base::Status::ok()); }
};

// The pictures to look at: the upload popups, the navigation-based export and upload screens and
// the Cloud Sync screen, in a light and a dark theme, on a phone and on a tablet.
class UploadSnapshotTest : public exporttest::ExportScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    UploadSnapshotTest()
        : ExportScreenTest(GetParam())
    {
    }

    void TearDown() override
    {
        SpreadsheetSignIn::setInstance(nullptr);
        ExportScreenTest::TearDown();
    }

    void snap(const std::string& name)
    {
        driver.advance(0.1);
        driver.pumpUntilIdle();
        std::string device = std::string(GetParam()) == "iPad" ? "-tablet" : "";
        ASSERT_TRUE(driver.snapshot(name + device + ".png").isOk()) << name;
    }

    void pushed(const std::shared_ptr<ui::ViewController>& screen, const std::string& name)
    {
        auto navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
        root->presentViewController(navigation, false, {});
        driver.pumpUntilIdle();
        navigation->pushViewController(screen, false);
        driver.advance(1);
        snap(name);
        root->dismissViewController(false, {});
        driver.pumpUntilIdle();
    }
};

TEST_P(UploadSnapshotTest, UploadPopupsAndPushedScreens)
{
    SpreadsheetSignIn::setInstance(std::make_shared<PictureSignIn>());
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        CustomThemes::setCustomThemes();
        root->view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
        std::string suffix = std::string(theme) == "Tallibo Light" ? "-light" : "-dark";
        auto popup = UploadToDriveView::create(window->bounds(), frame);
        window->addSubview(popup);
        snap("export-upload-popup" + suffix);
        tap("UploadToDriveView.send");
        ASSERT_TRUE(waitFor([&] { return !popup->isExporting(); }));
        snap("export-drive-popup" + suffix);
        popup->removeFromSuperview();
        driver.pumpUntilIdle();

        auto email = std::make_shared<ExportViewCtrl>();
        email->setRootViewCtrl_(frame);
        pushed(email, "export-email-screen" + suffix);
        auto upload = std::make_shared<UploadGDriveViewCtrl>();
        upload->setRootViewCtrl_(frame);
        pushed(upload, "export-upload-screen" + suffix);
        pushed(std::make_shared<SyncViewController>(), "export-cloud-sync" + suffix);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, UploadSnapshotTest, ::testing::Values("iPhone 6", "iPad"));

} // namespace
