#include "settings/screens/IntroAppThemeAlert.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "interface/Constants.h"
#include "settings/screens/IntroAppThemesView.h"
#include "settings/screens/IntroGuideAppThemesView.h"
#include "store/VXDateTimeUtils.h"

bool IntroAppThemeAlert::canShowIntro() const
{
    auto introduced = VXDateTimeUtils().dateWithYear(2022, 9, 20, 8, 0, 0);
    return base::Calendar::current().daysBetween(introduced, base::Clock::now()) > 3;
}

void IntroAppThemeAlert::showIntroAlert()
{
    if (!canShowIntro())
        return;
    base::Dispatch::after(kDelaySeconds, [self = shared_from_this()] { self->showIntroView(); });
}

void IntroAppThemeAlert::showIntroView()
{
    auto* window = Constants::keyWindow();
    if (!window)
        return;
    auto size = window->bounds().size;
    window->presentOverlay(
        std::make_shared<IntroAppThemesView>(ui::Rect { 0, 0, size.width, size.height }, shared_from_this()));
}

void IntroAppThemeAlert::didIntroOkTapped()
{
    if (ui::Screen::main().userInterfaceStyle() == ui::UserInterfaceStyle::Dark)
        return;
    auto* window = Constants::keyWindow();
    if (!window)
        return;
    auto size = window->bounds().size;
    window->presentOverlay(
        std::make_shared<IntroGuideAppThemesView>(ui::Rect { 0, 0, size.width, size.height }, shared_from_this()));
}
