#pragma once

#include <functional>

#include "platform/ui/View.h"

namespace ui::detail {

// A plain view whose layout pass is done by its owner: the root views of the container
// controllers, which place the views of their children and bars. Main thread only.
class LayoutView : public View {
public:
    using View::View;
    void setLayoutHandler(std::function<void(View&)> handler) { layout_ = std::move(handler); }

protected:
    void layoutSubviews() override
    {
        if (layout_)
            layout_(*this);
    }

private:
    std::function<void(View&)> layout_;
};

} // namespace ui::detail
