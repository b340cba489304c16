#include "settings/screens/IntroAppThemesView.h"

#include "settings/InAppSettings.h"

IntroAppThemesView::IntroAppThemesView(const ui::Rect& frame, std::shared_ptr<IntroAppThemesViewDelegate> delegate)
    : IntroThemesPopupView(frame, "IntroAppThemesView")
    , introDelegate_(std::move(delegate))
{
    setup();
}

void IntroAppThemesView::okButtonTapped(ui::Control&)
{
    InAppSettings::setCanShowIntroAppThemeAlert("false");
    closeInAnimation();
}

void IntroAppThemesView::didClose()
{
    if (introDelegate_)
        introDelegate_->didIntroOkTapped();
}
