#include "platform/ui/Window.h"

#include "platform/ui/Screen.h"

namespace ui {

Window::Window()
    : Window(Screen::main().bounds())
{
}

Window::Window(const Rect& frame)
    : View(frame)
{
    // A window is hidden until it is shown (makeKeyAndVisible or setHidden(false)); no hook
    // runs for that, the screen has not seen it yet.
    hidden_ = true;
}

Window::~Window() = default;

void Window::setWindowLevel(WindowLevel level)
{
    if (level == level_)
        return;
    level_ = level;
    Screen::main().windowLevelDidChange(*this);
    // The window now covers others, or they cover it.
    setNeedsDisplayOfSubtree();
    setNeedsRedraw();
}

void Window::makeKeyAndVisible()
{
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow()
{
    if (isHidden() || !canBecomeKey_)
        return;
    // While a window above this one shows that may have the keys (an alert, an app lock), they stay
    // there: what it shows lies over everything here and waits for an answer.
    for (const auto& shown : Screen::main().windows()) {
        if (shown.get() != this && shown->windowLevel() > level_ && shown->canBecomeKey())
            return;
    }
    Screen::main().makeKey(this);
}

bool Window::isKeyWindow() const
{
    return Screen::main().keyWindow() == this;
}

void Window::setRootViewController(std::shared_ptr<Responder> controller, std::shared_ptr<View> view)
{
    if (rootView_ && rootView_ != view && rootView_->superview() == this)
        rootView_->removeFromSuperview();
    rootViewController_ = std::move(controller);
    rootView_ = std::move(view);
    if (!rootView_)
        return;
    rootView_->setFrame(bounds());
    rootView_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    if (rootView_->superview() != this)
        addSubview(rootView_);
    setNeedsLayout();
}

void Window::presentOverlay(std::shared_ptr<View> overlay, View* over)
{
    if (!overlay)
        return;
    View& host = over && over->window() == this ? *over : *this;
    if (overlay->isKeyScope() && overlay->superview() == &host) {
        host.bringSubviewToFront(overlay.get());
        return;
    }
    // Where the focus is now is read before the overlay covers it.
    focus_.overlayWillAppear(*overlay);
    if (overlay->superview() == &host)
        host.bringSubviewToFront(overlay.get());
    else
        host.addSubview(overlay);
    overlay->setKeyScope(true);
    focus_.overlayDidAppear(*overlay);
}

void presentOverlay(View& host, std::shared_ptr<View> overlay)
{
    if (Window* window = host.window()) {
        window->presentOverlay(std::move(overlay), &host == window ? nullptr : &host);
        return;
    }
    host.addSubview(std::move(overlay));
}

void Window::hiddenDidChange()
{
    if (isHidden())
        Screen::main().windowDidHide(*this);
    else
        Screen::main().windowDidShow(*this);
}

} // namespace ui
