#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class Button;
class View;
class ViewController;
}
class AppFrame;
class AccountSelectionViewDelegate;
class NavBarTitleLabel;

// The pieces the report screens share: the account title that opens the account switcher, the
// dots button beside it, the tinted period arrows and the themed back button. Main thread.
class ReportChrome {
public:
    // A NavBarTitleLabel with `text` that calls `tapped` when touched.
    static std::shared_ptr<NavBarTitleLabel> makeTitleLabel(const std::string& text, std::function<void()> tapped);
    // The "more_dots" button of the given size (the dots centred, in the theme's accent colour).
    static std::shared_ptr<ui::Button> makeDotsButton(ui::Size size, std::function<void()> tapped);
    // A period arrow: the template image `name` in the theme's accent colour.
    static std::shared_ptr<ui::Button> makeArrowButton(
        const std::string& name, const ui::Rect& frame, std::function<void()> tapped);
    // The themed "Back" button as the screen's left bar item, calling `tapped`.
    static void setBackButton(ui::ViewController& screen, std::function<void()> tapped);
    // Opens the account switcher over the window of `view`, telling `delegate` the choice.
    static void openAccountSwitcher(
        ui::View& view, const std::weak_ptr<AppFrame>& root, std::weak_ptr<AccountSelectionViewDelegate> delegate);
};
