#include "settings/screens/IntroGuideAppThemesView.h"

IntroGuideAppThemesView::IntroGuideAppThemesView(
    const ui::Rect& frame, std::shared_ptr<IntroGuideAppThemesViewDelegate> delegate)
    : IntroThemesPopupView(frame, "IntroGuideAppThemesView")
    , introDelegate_(std::move(delegate))
{
    setup();
}

void IntroGuideAppThemesView::okButtonTapped(ui::Control&)
{
    if (introDelegate_)
        introDelegate_->didIntroGuideOkButtonTapped();
    closeInAnimation();
}
