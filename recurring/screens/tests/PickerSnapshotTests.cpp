#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/host/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/DeviceInfo.h"
#include "recurring/screens/RecurringEndDateViewCtrl.h"
#include "recurring/screens/SelectRecurringTypeView.h"
#include "recurring/screens/SelectRepeatTypeViewCtrl.h"
#include "store/VXDateTimeUtils.h"

namespace {

// Pictures of the pickers to look at, in a light and a dark theme, on a phone and a tablet. Each
// must show the theme's screen colour at its bottom corner (nothing left undrawn).
void snapPickers(const char* device, const std::string& suffix)
{
    host::Driver driver(device, 1);
    DeviceInfo::resetForTesting();
    AppCentral::instance().reset();
    base::Clock::set(VXDateTimeUtils().dateWithYear(2026, 3, 14, 10, 0, 0));
    AppCentral::instance().setAppScreenWidth(static_cast<float>(ui::Screen::main().bounds().size.width));
    CustomThemes::setCustomThemes();
    auto start = VXDateTimeUtils().dateWithYear(2026, 1, 31, 9, 0, 0);
    auto checkCorner = [&](const std::string& name) {
        ASSERT_TRUE(driver.snapshot(name).isOk()) << name;
        auto picture = driver.render();
        auto expected = AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_;
        auto pixel = picture.pixel(2, picture.pixelHeight() - 2);
        EXPECT_NEAR(pixel.r, expected.r, 0.02) << name;
        EXPECT_NEAR(pixel.g, expected.g, 0.02) << name;
        EXPECT_NEAR(pixel.b, expected.b, 0.02) << name;
    };

    auto repeat = std::make_shared<SelectRepeatTypeViewCtrl>();
    repeat->setSelectedRepeatType_("Monthly");
    repeat->setStartDate_(start);
    auto navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
    auto window = std::make_shared<ui::Window>();
    ui::setRootViewController(*window, navigation);
    window->makeKeyAndVisible();
    navigation->pushViewController(repeat, false);
    driver.pumpUntilIdle();
    checkCorner("recurring-repeat-type-" + suffix + ".png");

    auto endDate = std::make_shared<RecurringEndDateViewCtrl>();
    endDate->setStartDate_(start);
    navigation->pushViewController(endDate, false);
    driver.pumpUntilIdle();
    checkCorner("recurring-end-date-" + suffix + ".png");

    (void)navigation->popToRootViewController(false);
    auto popup = SelectRecurringTypeView::create(window->bounds(), {}, "Bi-Monthly", start);
    window->addSubview(popup);
    driver.pumpUntilIdle();
    ASSERT_TRUE(driver.snapshot("recurring-repeat-popup-" + suffix + ".png").isOk());
    window->setHidden(true);
}

TEST(RecurringPickerSnapshots, LightDarkAndTablet)
{
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        std::string name = theme == std::string("Tallibo Light") ? "light" : "dark";
        snapPickers("iPhone 6", name);
        snapPickers("iPad", "tablet-" + name);
    }
}

} // namespace
