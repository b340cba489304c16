#pragma once

#include <memory>

#include "settings/screens/IntroGuideAppThemesViewDelegate.h"
#include "settings/screens/IntroThemesPopupView.h"

// Nothing in the app opens this popup; it is built and tested for a host that wants it.
// The second theme intro popup, from the interface file "IntroGuideAppThemesView", shown in
// light mode after the first: where the themes are chosen. Its button tells the delegate and
// closes it. Main thread; made with std::make_shared.
class IntroGuideAppThemesView : public IntroThemesPopupView {
public:
    IntroGuideAppThemesView(const ui::Rect& frame, std::shared_ptr<IntroGuideAppThemesViewDelegate> delegate);

    void okButtonTapped(ui::Control& sender) override;

private:
    std::shared_ptr<IntroGuideAppThemesViewDelegate> introDelegate_;
};
