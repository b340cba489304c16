#pragma once

#include <memory>

#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"
#include "settings/IntroAppThemesViewDelegate.h"

namespace ui {
class Button;
class Control;
} // namespace ui

// The first theme intro popup: tells of the colour themes. Its button turns the intro off
// ("kCanShowIntroAppThemeAlert" = "false") and closes it; then the delegate hears didIntroOkTapped.
// Loaded from the interface file "IntroAppThemesView": a dimmed backdrop and a popup that springs in from
// 0.4 of its size. Main thread; made with std::make_shared.
class IntroAppThemesView : public ui::View, public ui::InterfaceOwner {
public:
    IntroAppThemesView(const ui::Rect& frame, std::shared_ptr<IntroAppThemesViewDelegate> delegate);

    void setup();
    void setColors();
    void okButtonTapped(ui::Control& sender);
    void openInAnimation();
    void closeInAnimation();

    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    std::shared_ptr<ui::View> popupView() const { return popupView_.lock(); }

private:
    std::shared_ptr<ui::View> bgView_;
    std::weak_ptr<ui::View> popupView_;
    std::weak_ptr<ui::Button> okBtn_;
    std::shared_ptr<IntroAppThemesViewDelegate> introDelegate_;
};
