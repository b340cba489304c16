#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/DeleteTableViewCell.h"
#include "interface/LoaderView.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/SyncIndicatorView.h"
#include "interface/VXBackButton.h"
#include "interface/VlxNavBarBottomLine.h"
#include "interface/VlxSegmentControl.h"

namespace {

// A screen built from the shared controls the way the edit forms use them: a bar with the back
// button and the title, the line under it, a period control, the delete row, a loader and the
// sync banner dropped in.
std::shared_ptr<ui::View> controlsShowcase(std::shared_ptr<SyncIndicatorView>& banner)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto screen = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { 375, 667 } });
    screen->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);

    auto bar = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { 375, 64 } });
    bar->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    auto title = std::make_shared<NavBarTitleLabel>();
    title->setFrame({ { 0, 20 }, { 375, 44 } });
    title->setText("Edit Expense");
    bar->addSubview(title);
    bar->addSubview(std::make_shared<VXBackButton>(ui::Rect { { 0, 20 }, { 100, 44 } }, "Back"));
    screen->addSubview(bar);
    screen->addSubview(std::make_shared<VlxNavBarBottomLine>(ui::Rect { { 0, 64 }, { 375, 1 } }));

    auto period = std::make_shared<VlxSegmentControl>(
        std::vector<ui::SegmentedControl::Item> { { "Week", nullptr }, { "Month", nullptr }, { "Year", nullptr } });
    period->setFrame({ { 20, 90 }, { 335, 32 } });
    period->setSelectedSegmentIndex(1);
    screen->addSubview(period);

    auto amount = std::make_shared<ui::Label>(ui::Rect { { 20, 150 }, { 335, 30 } });
    amount->setText("Groceries  $42.50");
    amount->setTextColor(theme->fg_color_set_.text_font_color_);
    screen->addSubview(amount);

    auto deleteRow = std::make_shared<DeleteTableViewCell>(
        ui::TableViewCellStyle::Default, "Delete", ui::Rect { { 0, 0 }, { 335, 50 } });
    deleteRow->setFrame({ { 20, 220 }, { 335, 50 } });
    screen->addSubview(deleteRow);

    auto loader = std::make_shared<LoaderView>(ui::Rect { { 137, 320 }, { 100, 100 } });
    screen->addSubview(loader);
    loader->showLoader();

    banner = std::make_shared<SyncIndicatorView>(ui::Rect { { 0, 0 }, { 375, 0 } });
    screen->addSubview(banner);
    return screen;
}

} // namespace

// Pictures to look at in the build folder's snapshots; the pixel checks catch a control that lost
// its theme colour.
TEST(SharedControlsSnapshot, LightAndDarkThemes)
{
    ui::Animator::setInstant(false); // so the banner can be caught while it is down
    for (const char* name : { "Tallibo Light", "Aqua Dark" }) {
        AppThemeConfig::instance().setTheme(name);
        CustomThemes::setCustomThemes();
        auto theme = AppThemeConfig::instance().getTheme();
        host::Driver driver;
        std::shared_ptr<SyncIndicatorView> banner;
        auto window = driver.showInWindow(controlsShowcase(banner));
        banner->show("Syncing your data");
        driver.advance(0.6);

        auto picture = driver.render();
        auto at = [&](double x, double y) { return picture.colorAt({ x, y }); };
        EXPECT_EQ(at(5, 600), theme->bg_color_set_.non_text_bg_color_) << name;
        EXPECT_EQ(at(22, 240), theme->bg_color_set_.text_bg_color_) << name << ": the delete card";
        EXPECT_EQ(at(5, 5), ui::Color::fromRGBA8(226, 226, 226)) << name << ": the banner is down";

        std::string file = std::string("shared_controls_") + (theme->isLight() ? "light" : "dark") + ".png";
        ASSERT_TRUE(driver.snapshot(file).isOk()) << file;
    }
}
