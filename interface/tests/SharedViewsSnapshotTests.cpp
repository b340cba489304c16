#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/GradientView.h"
#include "interface/LoadingScreen.h"
#include "interface/SegmentedControlCommon.h"
#include "interface/SlantedView.h"
#include "interface/VXButton.h"
#include "interface/VXLoaderFullView.h"
#include "interface/VXMultiPartLabel.h"
#include "interface/VXTableViewCell.h"

namespace {

ui::Rect viewFrame(double x, double y, double width, double height)
{
    return { { x, y }, { width, height } };
}

// The interface-file views on one page: a gradient header cut by a slope, a gradient button, an
// icon row, a multi-part line and a flat period control, with the full-screen loader running on top.
std::shared_ptr<ui::View> showcase(std::shared_ptr<VXLoaderFullView>& loader)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto screen = std::make_shared<ui::View>(viewFrame(0, 0, 375, 667));
    screen->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);

    auto header = std::make_shared<SlantedView>(viewFrame(0, 0, 375, 180));
    header->setSlantHt(50);
    auto gradient = std::make_shared<GradientView>(viewFrame(0, 0, 375, 180));
    gradient->setStartColor(theme->fg_color_set_.theme_font_color_);
    gradient->setEndColor(theme->bg_color_set_.text_bg_color_);
    header->addSubview(gradient);
    screen->addSubview(header);

    auto button = std::make_shared<VXButton>(viewFrame(40, 200, 295, 50));
    button->setTitle("Save");
    button->setTitleColor(ui::Color::white());
    button->titleLabel().setFont(ui::Font::named("Avenir-Medium", 20));
    button->layer().setCornerRadius(8);
    button->setClipsToBounds(true);
    screen->addSubview(button);

    auto cell = std::make_shared<VXTableViewCell>(viewFrame(0, 270, 375, 60));
    cell->setBackgroundColor(ui::Color::fromRGBA8(48, 48, 48));
    if (auto* icon = dynamic_cast<ui::ImageView*>(cell->viewWithTag(VXTableViewCell::kIconTag))) {
        icon->setImage(ui::Image::named("account"));
        icon->setTintColor(ui::Color::white());
    }
    if (auto* title = dynamic_cast<ui::Label*>(cell->viewWithTag(VXTableViewCell::kTitleTag)))
        title->setText("Accounts");
    screen->addSubview(cell);

    auto line = std::make_shared<VXMultiPartLabel>(viewFrame(20, 350, 335, 40));
    line->updateNumberOfLabels(3);
    line->setTextAndColor("Spent ", theme->fg_color_set_.detail_text_font_color_, 0);
    line->setTextAndFontAndColor(
        "$42.50", ui::Font::named("Avenir-Heavy", 24), theme->fg_color_set_.theme_font_color_, 1);
    line->setTextAndColor(" today", theme->fg_color_set_.detail_text_font_color_, 2);
    screen->addSubview(line);

    auto period = ui::SegmentedControl::withTitles({ "Week", "Month", "Year" });
    period->setFrame(viewFrame(20, 410, 335, 30));
    period->setTintColor(theme->fg_color_set_.theme_font_color_);
    period->setSelectedSegmentIndex(1);
    ensureiOS12Style(*period);
    screen->addSubview(period);

    loader = std::make_shared<VXLoaderFullView>(viewFrame(0, 0, 375, 667));
    screen->addSubview(loader);
    return screen;
}

} // namespace

TEST(SharedViewsSnapshot, InterfaceFileViewsInLightAndDarkThemes)
{
    for (const char* name : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(name);
        auto theme = AppThemeConfig::instance().getTheme();
        host::Driver driver;
        std::shared_ptr<VXLoaderFullView> loader;
        driver.showInWindow(showcase(loader));
        loader->startLoader();
        loader->stopSpin(); // one last quarter turn, then rest, so the run loop goes idle
        ASSERT_TRUE(driver.pumpUntilIdle());

        auto picture = driver.render();
        auto at = [&](double x, double y) { return picture.colorAt({ x, y }); };
        // The loader's backdrop darkens everything, so compare against the dimmed page.
        EXPECT_NE(at(5, 5), at(370, 5)) << name << ": the slope cuts the header's top left";
        EXPECT_NE(at(187, 330), at(20, 330)) << name << ": the container stands out of the backdrop";

        std::string file = std::string("shared_views_") + (theme->isLight() ? "light" : "dark") + ".png";
        ASSERT_TRUE(driver.snapshot(file).isOk()) << file;
    }
}

TEST(SharedViewsSnapshot, LoadingScreen)
{
    host::Driver driver("iPhone 5");
    driver.showInWindow(std::make_shared<LoadingScreen>(viewFrame(0, 0, 320, 568)));
    auto picture = driver.render();
    bool whiteText = false; // somewhere in the "PLEASE WAIT …" line
    for (double x = 82; x < 242 && !whiteText; x += 1)
        for (double y = 272; y < 302 && !whiteText; y += 1)
            whiteText = picture.colorAt({ x, y }).r > 0.8;
    EXPECT_TRUE(whiteText) << "the white words show on the backdrop";
    ASSERT_TRUE(driver.snapshot("loading_screen.png").isOk());
}
