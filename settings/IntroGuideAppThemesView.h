#pragma once

#include <memory>

#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"
#include "settings/IntroGuideAppThemesViewDelegate.h"

namespace ui {
class Button;
class Control;
} // namespace ui

// The second theme intro popup, shown in light mode after the first: shows where the themes are
// chosen. Its button tells the delegate and closes it.
// Loaded from the interface file "IntroGuideAppThemesView": a dimmed backdrop and a popup that springs in from
// 0.4 of its size. Main thread; made with std::make_shared.
class IntroGuideAppThemesView : public ui::View, public ui::InterfaceOwner {
public:
    IntroGuideAppThemesView(const ui::Rect& frame, std::shared_ptr<IntroGuideAppThemesViewDelegate> delegate);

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
    std::shared_ptr<IntroGuideAppThemesViewDelegate> introDelegate_;
};
