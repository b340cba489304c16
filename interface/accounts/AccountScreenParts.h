#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Color.h"

namespace ui {
class Button;
class Label;
class View;
}
class AppTheme;

// Small pieces the account screens share: the theme they draw with, the frame of their popups
// and the backdrop they darken the screen with, their text buttons and the calls those buttons
// make while the screen lives. Main thread.
namespace accountparts {

// The theme chosen now.
std::shared_ptr<AppTheme> theme();

// The frame every account popup is built on: a cover over the whole popup, the card on it
// (clipped, its corners rounded by `cornerRadius`), the card's title bar and the title, centred
// in Avenir-Heavy at `titleSize`. Colours and frames are the popup's to set.
struct PopupFrame {
    std::shared_ptr<ui::View> cover;
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::View> titleBar;
    std::shared_ptr<ui::Label> title;
};
// Adds a PopupFrame to `popup`: the cover first, then the card over it.
PopupFrame addPopupFrame(ui::View& popup, double cornerRadius, double titleSize);

// The backdrop of the popups that dim the screen to the theme: a dark grey on a dark theme, else
// the theme's text colour, both at 70 %.
ui::Color popupBackdrop();

// A plain button titled `title` in the font `font` at `size`, findable by `identifier` when one
// is given, calling `tapped` on each tap.
std::shared_ptr<ui::Button> makeTextButton(const std::string& title, const char* font, double size,
    const std::string& identifier, std::function<void()> tapped);

// A call of `action` on `view` that does nothing once the view is gone (the closure holds it
// weakly).
template <typename View> std::function<void()> whileAlive(const std::shared_ptr<View>& view, void (View::*action)())
{
    std::weak_ptr<View> weak = view;
    return [weak, action] {
        if (auto alive = weak.lock())
            (alive.get()->*action)();
    };
}

} // namespace accountparts
