#pragma once

#include "platform/ui/Button.h"

// A button painted with a two-colour vertical gradient: top colour to bottom colour at rest, the
// other way round while pressed. Kept for interface files; nothing in the app makes one.
// Main thread; made with std::make_shared.
class VXButton : public ui::Button {
public:
    explicit VXButton(const ui::Rect& frame = {});

    ui::Color topColor() const { return topColor_; }
    void setTopColor_(ui::Color color);
    ui::Color bottomColor() const { return bottomColor_; }
    void setBottomColor_(ui::Color color);

    void draw(gfx::Context& context, const ui::Rect& dirty) override;

protected:
    // A change of the pressed look repaints the gradient.
    void stateDidChange() override;

private:
    ui::Color topColor_ = ui::Color::orange();
    ui::Color bottomColor_ = ui::Color::red();
};
