#include "platform/ui/detail/SidewaysPan.h"

#include <cmath>

namespace ui::detail {

SidewaysPan::SidewaysPan(View& view, std::function<bool()> mayStart)
    : view_(view)
    , mayStart_(std::move(mayStart))
{
}

void SidewaysPan::touchesBegan(const TouchSet& touches)
{
    PanGestureRecognizer::touchesBegan(touches);
    if (!mayStart_())
        setState(GestureRecognizerState::Failed);
}

void SidewaysPan::touchesMoved(const TouchSet& touches)
{
    if (state() == GestureRecognizerState::Possible) {
        Point moved = translationInView(&view_);
        if (std::hypot(moved.x, moved.y) >= kMinimumDistance && std::abs(moved.x) <= std::abs(moved.y)) {
            setState(GestureRecognizerState::Failed);
            return;
        }
    }
    PanGestureRecognizer::touchesMoved(touches);
}

} // namespace ui::detail
