#include "platform/ui/Touch.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

Touch::Touch(int identifier, Window& window, std::shared_ptr<View> view, Point locationInWindow, base::Date timestamp,
    int tapCount)
    : identifier_(identifier)
    , window_(window.sharedView())
    , view_(std::move(view))
    , location_(locationInWindow)
    , previousLocation_(locationInWindow)
    , timestamp_(timestamp)
    , tapCount_(tapCount)
{
}

View* Touch::view() const
{
    return view_.lock().get();
}

Window* Touch::window() const
{
    return static_cast<Window*>(window_.lock().get());
}

Point Touch::locationInView(const View* view) const
{
    return view ? view->convertPointFromView(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* view) const
{
    return view ? view->convertPointFromView(previousLocation_, nullptr) : previousLocation_;
}

void Touch::update(TouchPhase phase, Point locationInWindow, base::Date timestamp)
{
    phase_ = phase;
    previousLocation_ = location_;
    location_ = locationInWindow;
    timestamp_ = timestamp;
}

} // namespace ui
