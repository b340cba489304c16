#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/base/NoDestructor.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

    constexpr EdgeInsets kStatusBarOnly { 20, 0, 0, 0 };
    constexpr EdgeInsets kNotchAndHomeIndicator { 44, 0, 34, 0 };

    // Portrait sizes in points and pixel scales of the devices the designs name.
    const std::vector<DeviceModel> kDevices {
        { "iPhone 4s", { 320, 480 }, 2, UserInterfaceIdiom::Phone, kStatusBarOnly },
        { "iPhone 5", { 320, 568 }, 2, UserInterfaceIdiom::Phone, kStatusBarOnly },
        { "iPhone 6", { 375, 667 }, 2, UserInterfaceIdiom::Phone, kStatusBarOnly },
        { "iPhone 6 Plus", { 414, 736 }, 3, UserInterfaceIdiom::Phone, kStatusBarOnly },
        { "iPhone X", { 375, 812 }, 3, UserInterfaceIdiom::Phone, kNotchAndHomeIndicator },
        { "iPhone XR", { 414, 896 }, 2, UserInterfaceIdiom::Phone, kNotchAndHomeIndicator },
        { "iPhone XS Max", { 414, 896 }, 3, UserInterfaceIdiom::Phone, kNotchAndHomeIndicator },
        { "iPad", { 768, 1024 }, 2, UserInterfaceIdiom::Pad, kStatusBarOnly },
    };

} // namespace

Screen& Screen::main()
{
    static base::NoDestructor<Screen> screen;
    return *screen;
}

Screen::Screen()
    : device_(*deviceNamed(kDefaultDevice))
{
}

const std::vector<DeviceModel>& Screen::devices()
{
    return kDevices;
}

std::optional<DeviceModel> Screen::deviceNamed(std::string_view name)
{
    for (const auto& device : kDevices) {
        if (device.name == name)
            return device;
    }
    return std::nullopt;
}

void Screen::setDevice(const DeviceModel& device)
{
    Rect oldBounds = bounds();
    device_ = device;
    DamageTracker::addEverything();
    for (auto& window : windows_) {
        if (window->frame() == oldBounds)
            window->setFrame(bounds());
    }
}

void Screen::setUserInterfaceStyle(UserInterfaceStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    DamageTracker::addEverything();
}

Window* Screen::windowAtPoint(Point point) const
{
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        Window& window = **it;
        // The window's own bounds coordinates come from its frame on the screen.
        Point local = { point.x - window.frame().x() + window.bounds().x(),
            point.y - window.frame().y() + window.bounds().y() };
        if (window.hitTest(local))
            return &window;
    }
    return nullptr;
}

void Screen::windowDidShow(Window& window)
{
    auto shared = std::static_pointer_cast<Window>(window.sharedView());
    if (std::find(windows_.begin(), windows_.end(), shared) == windows_.end())
        windows_.push_back(std::move(shared));
    sortWindows();
    window.setNeedsRedraw();
}

void Screen::windowDidHide(Window& window)
{
    auto keep = std::static_pointer_cast<Window>(window.sharedView()); // until the end of this call
    std::erase(windows_, keep);
    DamageTracker::viewWillLeave(window);
    // What the window covered shows again.
    for (auto& uncovered : windows_)
        uncovered->setNeedsRedraw();
    if (keyWindow_ == &window) {
        window.resignKeyWindow();
        keyWindow_ = nullptr;
        // The key passes to the topmost remaining window that may have it.
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
            if ((*it)->canBecomeKey()) {
                makeKey(it->get());
                break;
            }
        }
    }
}

void Screen::windowLevelDidChange(Window&)
{
    sortWindows();
}

void Screen::makeKey(Window* window)
{
    if (window == keyWindow_)
        return;
    if (keyWindow_)
        keyWindow_->resignKeyWindow();
    keyWindow_ = window;
    if (keyWindow_)
        keyWindow_->becomeKeyWindow();
}

void Screen::reset()
{
    auto old = std::move(windows_);
    windows_.clear();
    keyWindow_ = nullptr;
    // A window may be kept alive by what it shows (an alert owns its own window, whose root
    // controller presents the alert): letting go of each root controller ends such rings.
    for (auto& window : old) {
        window->View::setHidden(true);
        window->setRootViewController(nullptr, nullptr);
    }
    device_ = *deviceNamed(kDefaultDevice);
    drawingScale_ = 0;
    style_ = UserInterfaceStyle::Light;
    DamageTracker::reset();
}

void Screen::sortWindows()
{
    std::stable_sort(windows_.begin(), windows_.end(),
        [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
}

} // namespace ui
