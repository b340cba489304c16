#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Date.h"
#include "platform/ui/ViewController.h"

// Small pieces the backup and export screens share: the back button of a pushed screen, the
// section header of their tables and dates in the medium style. Main thread.
namespace backup::screens::detail {

// `date` in the medium date style of the user's locale, without the time.
std::string mediumDate(base::Date date);

// A table section header `width` wide and `height` high: `text` in capitals, grey and heavy, at
// the left.
std::shared_ptr<ui::View> makeSectionHeader(double width, double height, const std::string& text);

// Draws the line under the navigation bar of the screen's navigation controller, when it has one.
void addBarBottomLine(ui::ViewController& screen);

// Makes a back button titled `title` (as given, found by "BackButton") the screen's left bar
// item, calling `tapped` on each tap.
void setBackButton(ui::ViewController& screen, const std::string& title, std::function<void()> tapped);

// The same, calling the screen's backButtonTapped() while the screen lives.
template <typename Screen> void setBackButton(Screen& screen, const std::string& title)
{
    std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(screen.sharedController());
    setBackButton(screen, title, [weak] {
        if (auto shown = weak.lock())
            shown->backButtonTapped();
    });
}

} // namespace backup::screens::detail
