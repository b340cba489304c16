#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/NoDestructor.h"
#include "platform/ui/Geometry.h"

namespace ui {

class Window;

enum class UserInterfaceIdiom { Phone, Pad };
enum class UserInterfaceStyle { Light, Dark };

// One of the devices the app can pretend to run on (`--device "iPhone 6"`): its size in points,
// its pixel scale, its idiom and the insets of its status bar and home indicator areas.
struct DeviceModel {
    std::string name;
    Size size; // portrait, in points
    double scale = 2;
    UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
    EdgeInsets safeAreaInsets;

    friend bool operator==(const DeviceModel&, const DeviceModel&) = default;
};

// The screen the windows are on: the device it pretends to be, and the visible windows in level
// order. Screen::main() is set up at start-up (setDevice from --device); "iPhone 6" until then.
// Main thread only.
class Screen {
public:
    static Screen& main();

    // Every known device, phones from small to large, then "iPad".
    static const std::vector<DeviceModel>& devices();
    static std::optional<DeviceModel> deviceNamed(std::string_view name);
    static constexpr std::string_view kDefaultDevice = "iPhone 6";

    const DeviceModel& device() const { return device_; }
    // Changes the device; the windows that covered the old screen are resized to the new one.
    void setDevice(const DeviceModel& device);

    Rect bounds() const { return Rect({ 0, 0 }, device_.size); }
    double scale() const { return device_.scale; }
    // Pixels per point of the frames the host draws of the screen (its display's), which may
    // differ from the device's: positions that should fall on whole pixels (scroll offsets, a
    // moving picture) are rounded at it. The device's until a host sets another; 0 goes back to it.
    double drawingScale() const { return drawingScale_ > 0 ? drawingScale_ : device_.scale; }
    void setDrawingScale(double scale) { drawingScale_ = scale; }
    UserInterfaceIdiom userInterfaceIdiom() const { return device_.idiom; }
    EdgeInsets safeAreaInsets() const { return device_.safeAreaInsets; }

    UserInterfaceStyle userInterfaceStyle() const { return style_; }
    // A change of style redraws the whole screen.
    void setUserInterfaceStyle(UserInterfaceStyle style);

    // The visible windows, bottom first (by level, then by when they were shown).
    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }
    Window* keyWindow() const { return keyWindow_; }
    // The topmost visible window under `point` (screen coordinates) that takes touches there.
    Window* windowAtPoint(Point point) const;

    // For ui::Window.
    void windowDidShow(Window& window);
    void windowDidHide(Window& window);
    void windowLevelDidChange(Window& window);
    void makeKey(Window* window);

    // Drops every window and the key window (tests start from an empty screen).
    void reset();

private:
    friend class base::NoDestructor<Screen>; // made once, by main()
    Screen();
    void sortWindows();

    DeviceModel device_;
    double drawingScale_ = 0;
    UserInterfaceStyle style_ = UserInterfaceStyle::Light;
    std::vector<std::shared_ptr<Window>> windows_;
    Window* keyWindow_ = nullptr;
};

} // namespace ui
