#pragma once

#include <functional>

#include "platform/ui/KeyboardRouter.h"
#include "platform/ui/View.h"

namespace history::detail {

// A screen's root view that lays the screen's parts out again whenever its size changes: after
// its own layout pass it runs `onLayout`, given by the screen in loadView(). Made with
// TakesKeys::Yes it may become the first responder, so that the screen's keyboard shortcuts reach
// its controller (the next responder) while no field is being edited. Main thread only.
// It hears shortcuts only (TakesNoTypedText): typing goes where the keyboard's router sends it,
// the screen's search field.
class LayoutHostView : public ui::View, public ui::TakesNoTypedText {
public:
    enum class TakesKeys { No, Yes };

    explicit LayoutHostView(std::function<void()> onLayout, TakesKeys takesKeys = TakesKeys::No)
        : onLayout_(std::move(onLayout))
        , takesKeys_(takesKeys)
    {
    }

    bool canBecomeFirstResponder() const override { return takesKeys_ == TakesKeys::Yes && window(); }

protected:
    void layoutSubviews() override
    {
        ui::View::layoutSubviews();
        if (onLayout_)
            onLayout_();
    }

private:
    std::function<void()> onLayout_;
    const TakesKeys takesKeys_;
};

} // namespace history::detail
