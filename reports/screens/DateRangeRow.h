#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class DatePicker;
}

// One date of the Date Range screen: a row that shows the date and is chosen by a click or by
// the keys. It is a stop of the keys of its own; Up and Down step its date a day, Page Up and Page
// Down a month, on its wheel, which the row shows first (`chosen`). It takes no typed text, and
// Enter goes past it to the screen (Done). The row's texts are subviews the screen adds.
// Main thread only.
class DateRangeRow : public ui::View {
public:
    DateRangeRow(const ui::Rect& frame, std::shared_ptr<ui::DatePicker> wheel, std::function<void()> chosen);

    bool acceptsFocus() const override { return true; }
    bool focusChainEntersSubviews() const override { return false; }
    bool handleOwnKey(const ui::KeyEvent& event) override;

private:
    std::weak_ptr<ui::DatePicker> wheel_;
    std::function<void()> chosen_;
};
