#pragma once

#include <functional>

#include "platform/ui/View.h"

namespace history::detail {

// A screen's root view that lays the screen's parts out again whenever its size changes: after
// its own layout pass it runs `onLayout`, given by the screen in loadView(). Main thread only.
class LayoutHostView : public ui::View {
public:
    explicit LayoutHostView(std::function<void()> onLayout)
        : onLayout_(std::move(onLayout))
    {
    }

protected:
    void layoutSubviews() override
    {
        ui::View::layoutSubviews();
        if (onLayout_)
            onLayout_();
    }

private:
    std::function<void()> onLayout_;
};

} // namespace history::detail
