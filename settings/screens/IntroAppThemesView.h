#pragma once

#include <memory>

#include "settings/screens/IntroAppThemesViewDelegate.h"
#include "settings/screens/IntroThemesPopupView.h"

// Nothing in the app opens this popup; it is built and tested for a host that wants it.
// The first theme intro popup, from the interface file "IntroAppThemesView": tells of the colour
// themes. Its button turns the intro off ("kCanShowIntroAppThemeAlert" = "false") and closes it;
// once closed, the delegate hears didIntroOkTapped. Main thread; made with std::make_shared.
class IntroAppThemesView : public IntroThemesPopupView {
public:
    IntroAppThemesView(const ui::Rect& frame, std::shared_ptr<IntroAppThemesViewDelegate> delegate);

    void okButtonTapped(ui::Control& sender) override;

protected:
    void didClose() override;

private:
    std::shared_ptr<IntroAppThemesViewDelegate> introDelegate_;
};
