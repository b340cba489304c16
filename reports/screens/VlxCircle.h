#pragma once

#include "platform/ui/View.h"

// A filled circle (the ellipse of its bounds) in `circleBGColor_` on a clear background: the ring
// of the older pie drawing. Main thread; made with std::make_shared.
class VlxCircle : public ui::View {
public:
    explicit VlxCircle(const ui::Rect& frame = {});

    ui::Color circleBGColor_() const { return circleColor_; }
    void setCircleBGColor_(ui::Color color);

    void draw(gfx::Context& context, const ui::Rect& dirty) override;

private:
    ui::Color circleColor_ = ui::Color::clear();
};
