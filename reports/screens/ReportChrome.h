#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class Button;
class Label;
class View;
class ViewController;
}
class AppFrame;
class AccountSelectionViewDelegate;
class NavBarTitleLabel;

// The pieces the report screens share: the account title that opens the account switcher, the
// dots button beside it, the tinted period arrows with the period's caption and heading, and the
// themed back button. Main thread.
class ReportChrome {
public:
    // The caption of a stepped period: the date between its two arrows, and the heading line
    // under them.
    struct PeriodCaption {
        std::shared_ptr<ui::Label> date;
        std::shared_ptr<ui::Button> previous;
        std::shared_ptr<ui::Button> next;
        std::shared_ptr<ui::Label> heading;
    };

    // A NavBarTitleLabel with `text` that calls `tapped` when touched.
    static std::shared_ptr<NavBarTitleLabel> makeTitleLabel(const std::string& text, std::function<void()> tapped);
    // The "more_dots" button of the given size (the dots centred, in the theme's accent colour),
    // named Select Account: it opens the choice of accounts.
    static std::shared_ptr<ui::Button> makeDotsButton(ui::Size size, std::function<void()> tapped);
    // A period arrow: the template image `name` in the theme's accent colour, named `label`.
    static std::shared_ptr<ui::Button> makeArrowButton(
        const std::string& name, const std::string& label, const ui::Rect& frame, std::function<void()> tapped);
    // Adds a PeriodCaption to `view`, centred in `width` under the navigation bar (lower in a
    // split view): the date in the accent colour at `dateFontSize`, found by `dateIdentifier`,
    // the arrows calling `previous` and `next`, the heading in the text colour. The texts are the
    // caller's to set.
    static PeriodCaption addPeriodCaption(ui::View& view, double width, double dateFontSize,
        const std::string& dateIdentifier, std::function<void()> previous, std::function<void()> next);
    // The same with arrows that call the screen's prevButtonTapped() and nextButtonTapped() while
    // it lives.
    template <typename Screen>
    static PeriodCaption addPeriodCaption(ui::View& view, double width, double dateFontSize,
        const std::string& dateIdentifier, std::weak_ptr<Screen> screen)
    {
        return addPeriodCaption(
            view, width, dateFontSize, dateIdentifier,
            [screen] {
                if (auto shown = screen.lock())
                    shown->prevButtonTapped();
            },
            [screen] {
                if (auto shown = screen.lock())
                    shown->nextButtonTapped();
            });
    }
    // The themed "Back" button as the screen's left bar item, calling `tapped`.
    static void setBackButton(ui::ViewController& screen, std::function<void()> tapped);
    // Opens the account switcher over the window of `view`, telling `delegate` the choice.
    static void openAccountSwitcher(
        ui::View& view, const std::weak_ptr<AppFrame>& root, std::weak_ptr<AccountSelectionViewDelegate> delegate);
};
