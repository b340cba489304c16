#pragma once

#include <functional>
#include <string>

#include "interface/VXBackButton.h"

// The themed back button as the left item of the pushed entry screens' navigation bar. The bar
// sizes its items by what they say they need; this one keeps the frame it was made with.
// Main thread; made with make().
class EntryBackButton : public VXBackButton {
public:
    // The button at (5, 0, 80, 50) with `title`, calling `action` on touch-up inside.
    static std::shared_ptr<EntryBackButton> make(const std::string& title, std::function<void()> action);

    EntryBackButton(const ui::Rect& frame, const std::string& title);
    ui::Size sizeThatFits(ui::Size size) const override;
};
