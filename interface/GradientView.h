#pragma once

#include "platform/ui/View.h"

// A view filled with a two-colour linear gradient: from the top edge to the bottom edge when
// isHorizontal (horizontal bands, the default), from the left edge to the right otherwise.
// White to grey by default. Kept for interface files; nothing in the app makes one.
// Main thread; made with std::make_shared.
class GradientView : public ui::View {
public:
    explicit GradientView(const ui::Rect& frame = {});

    bool isHorizontal() const { return isHorizontal_; }
    void setIsHorizontal(bool horizontal);
    ui::Color startColor() const { return startColor_; }
    void setStartColor(ui::Color color);
    ui::Color endColor() const { return endColor_; }
    void setEndColor(ui::Color color);

    // The gradient follows the bounds and the properties at every draw, so nothing piles up.
    void draw(gfx::Context& context, const ui::Rect& dirty) override;

private:
    bool isHorizontal_ = true;
    ui::Color startColor_ = ui::Color::white();
    ui::Color endColor_ = ui::Color::gray();
};
