#include "interface/DeviceInfo.h"

#include <mutex>
#include <optional>

#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Screen.h"

namespace {

std::mutex& deviceLock()
{
    static std::mutex lock;
    return lock;
}

// Guarded by deviceLock().
std::optional<std::string>& keptDeviceType()
{
    static base::NoDestructor<std::optional<std::string>> type;
    return *type;
}

} // namespace

std::string DeviceInfo::deviceTypeFor(bool isPad, double height, double scale)
{
    if (isPad)
        return "iPad";
    if (height == 480)
        return "iPhone";
    if (height == 568)
        return "iPhone 5";
    if (height == 667)
        return "iPhone 6";
    if (height == 812)
        return "iPhone X";
    return scale > 2.1 ? "iPhone 6 Plus" : "iPhone 5";
}

std::string DeviceInfo::getDeviceType()
{
    std::lock_guard guard(deviceLock());
    auto& kept = keptDeviceType();
    if (!kept) {
        const auto& screen = ui::Screen::main();
        bool isPad = screen.userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
        if (!isPad)
            base::trace("Screen scale " + std::to_string(screen.scale()));
        kept = deviceTypeFor(isPad, screen.bounds().size.height, screen.scale());
    }
    return *kept;
}

std::string DeviceInfo::getDeviceByWidth()
{
    const auto& screen = ui::Screen::main();
    if (screen.userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad)
        return "iPad";
    auto size = screen.bounds().size;
    if (size.width == 320)
        return "iPhone_4.0in";
    if (size.width == 375 && size.height == 667)
        return "iPhone_4.7in";
    if (size.width == 414)
        return "iPhone_5.5in";
    if (size.width == 375 && size.height == 812)
        return "iPhone_5.8in";
    return "";
}

void DeviceInfo::resetForTesting()
{
    std::lock_guard guard(deviceLock());
    keptDeviceType().reset();
}
