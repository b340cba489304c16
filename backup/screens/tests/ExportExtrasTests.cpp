// The small pieces around the export popups: the hidden copy of the tapped row, the green send
// row and the Cloud Sync screen.
#include <gtest/gtest.h>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include "ExportScreensTestSupport.h"
#include "backup/screens/GreenBorderTableViewCell.h"
#include "backup/screens/ReportContainerView.h"
#include "backup/screens/SyncViewController.h"
#include "interface/LoaderView.h"

namespace {

using exporttest::ExportScreenTest;

// A table of one row that is a green send row.
class GreenRowSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override
    {
        cell = std::make_shared<GreenBorderTableViewCell>(ui::TableViewCellStyle::Default, "kCell",
            ui::Rect { { 15, 0 }, { table.bounds().size.width - 30, 50 } }, "Send Email");
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }

    std::shared_ptr<GreenBorderTableViewCell> cell;
};

} // namespace

TEST_F(ExportScreenTest, PopupKeepsAHiddenCopyOfTheTappedRow)
{
    auto popup = openPopup();
    EXPECT_FALSE(popup->reportContView());
    popup->setTableCellImage(ui::Image::named("email.png"), "Email Transactions");
    driver.pumpUntilIdle();
    auto copy = popup->reportContView();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isHidden());
    EXPECT_FALSE(copy->isUserInteractionEnabled());
    EXPECT_EQ(copy->superview(), popup.get());
    EXPECT_EQ(copy->frame(), (ui::Rect { { 20, 200 }, { 335, 50 } }));
    EXPECT_EQ(copy->containerLbl().text(), "Email Transactions");
    EXPECT_TRUE(copy->iconImageView().image());
    // Hidden, it takes no taps: the rows of the popup still open their choosers.
    tap("EmailTransactionView.row0");
    EXPECT_TRUE(driver.findId("SelectExportAccountListView.row0")) << driver.dumpTree();
}

TEST_F(ExportScreenTest, GreenRowIsACentredBarWithoutSeparator)
{
    struct Case {
        const char* device;
        double width;
    };
    const Case cases[] = { { "iPhone 6", 375 }, { "iPad", 768 } };
    for (const auto& c : cases) {
        host::Driver device(c.device, 1);
        auto table
            = std::make_shared<ui::TableView>(ui::Rect { { 0, 0 }, { c.width, 300 } }, ui::TableViewStyle::Plain);
        auto source = std::make_shared<GreenRowSource>();
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(source));
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(source));
        window->addSubview(table);
        device.pumpUntilIdle();
        ASSERT_TRUE(source->cell) << c.device;
        auto& cell = *source->cell;
        auto bar = cell.barView().convertRect(cell.barView().bounds(), table.get());
        EXPECT_DOUBLE_EQ(bar.size.width, GreenBorderTableViewCell::kBarWidth) << c.device;
        EXPECT_DOUBLE_EQ(bar.origin.x + bar.size.width / 2, c.width / 2) << c.device;
        EXPECT_DOUBLE_EQ(bar.size.height, 50) << c.device;
        EXPECT_EQ(cell.titleLbl().text(), "Send Email");
        EXPECT_EQ(cell.selectionStyle(), ui::TableViewCellSelectionStyle::None);
        // The table asked for a separator under the row; the cell keeps it out.
        for (const auto& subview : cell.subviews()) {
            bool onePixel = subview->frame().size.height * ui::Screen::main().scale() < 1.5;
            EXPECT_FALSE(onePixel && !subview->isHidden()) << c.device << ": a visible one-pixel line";
        }
        table->removeFromSuperview();
    }
}

TEST_F(ExportScreenTest, CloudSyncScreenShowsItsRowAndChangesNothing)
{
    auto screen = std::make_shared<SyncViewController>();
    screen->setRootViewCtrl_(frame);
    auto navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
    root->presentViewController(navigation, false, {});
    driver.pumpUntilIdle();
    navigation->pushViewController(screen, false);
    driver.advance(1);
    driver.pumpUntilIdle();
    EXPECT_EQ(screen->title(), "Cloud Sync");
    EXPECT_TRUE(driver.find("CLOUD SYNC")) << driver.dumpTree();
    EXPECT_TRUE(driver.find("DropBox Sync"));
    // The round button said nothing: it carries a title.
    auto link = std::dynamic_pointer_cast<ui::Button>(driver.findId("SyncViewController.dropbox"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->currentTitle(), "Link");
    ASSERT_TRUE(screen->loaderView());
    EXPECT_TRUE(screen->loaderView()->isHidden());

    auto defaultsBefore = exporttest::readFile(base::Paths::preferences() / "standard.json");
    tap("SyncViewController.dropbox");
    EXPECT_NE(driver.dumpTree().find("DropBox Sync is not available on this computer. Nothing was changed."),
        std::string::npos);
    ASSERT_TRUE(driver.tap("Ok").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(exporttest::readFile(base::Paths::preferences() / "standard.json"), defaultsBefore);

    // A session change reloads the row: the cell is made anew.
    auto before = driver.findId("SyncViewController.dropbox");
    base::NotificationCenter::defaultCenter().post(SyncViewController::kValidatingSessionNotification);
    driver.pumpUntilIdle();
    auto after = driver.findId("SyncViewController.dropbox");
    ASSERT_TRUE(after);
    EXPECT_NE(before, after);

    tap("BackButton");
    driver.advance(1);
    driver.pumpUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}
