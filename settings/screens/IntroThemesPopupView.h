#pragma once

#include <memory>
#include <string>

#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
} // namespace ui

// Nothing in the app opens the popups built on this class; they are built and tested for a host
// that wants them.
// What the two theme intro popups share: the content of their interface file (a dimmed backdrop
// and a popup whose button has a round orange border), springing in from 0.4 of its size and
// back out, after which the view removes itself. Main thread; made with std::make_shared.
class IntroThemesPopupView : public ui::View, public ui::InterfaceOwner {
public:
    void setup();
    void setColors();
    void openInAnimation();
    void closeInAnimation();
    virtual void okButtonTapped(ui::Control& sender) = 0;

    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    std::shared_ptr<ui::View> popupView() const { return popupView_.lock(); }

protected:
    // Loads the interface file `fileName` (call setup() once the object is made).
    IntroThemesPopupView(const ui::Rect& frame, std::string fileName);
    // Once the close has ended, before the view goes.
    virtual void didClose() { }

private:
    std::string fileName_;
    std::shared_ptr<ui::View> bgView_;
    std::weak_ptr<ui::View> popupView_;
    std::weak_ptr<ui::Button> okBtn_;
};
