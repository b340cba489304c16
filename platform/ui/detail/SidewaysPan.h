#pragma once

#include <functional>

#include "platform/ui/GestureRecognizer.h"

namespace ui::detail {

// The pan of the swipeable table cells: it starts only when the finger goes sideways over the
// view, and only when mayStart answers yes as the touch comes down; a mostly vertical move fails
// it, so the table scrolls instead. Main thread only.
class SidewaysPan : public PanGestureRecognizer {
public:
    SidewaysPan(View& view, std::function<bool()> mayStart);

protected:
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;

private:
    View& view_;
    const std::function<bool()> mayStart_;
};

} // namespace ui::detail
