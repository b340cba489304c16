#include "settings/screens/DeviceModelInfo.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <sys/utsname.h>

#include "platform/ui/Screen.h"

namespace {

struct ModelRow {
    std::string_view name;
    std::initializer_list<std::string_view> identifiers;
};

// Model names exactly as shown to the support desk, missing spaces and brackets included.
const ModelRow kModels[] = {
    { "iPad", { "iPad1,1" } },
    { "iPad 2", { "iPad2,1", "iPad2,2", "iPad2,3" } },
    { "iPad 3", { "iPad3,1", "iPad3,2", "iPad3,3" } },
    { "iPad 4", { "iPad3,4", "iPad3,5", "iPad3,6" } },
    { "iPad Air", { "iPad4,1", "iPad4,2", "iPad4,3" } },
    { "iPad Air2", { "iPad5,3", "iPad5,4" } },
    { "iPad Pro(12.9)", { "iPad6,7", "iPad6,8" } },
    { "iPad Pro(9.7)", { "iPad6,3", "iPad6,4" } },
    { "iPad 5", { "iPad6,11", "iPad6,12" } },
    { "iPad Pro 2nd Gen(12.9)", { "iPad7,1", "iPad7,2" } },
    { "iPad Pro(10.5)", { "iPad7,3", "iPad7,4" } },
    { "iPad 6th Gen", { "iPad7,5", "iPad7,6" } },
    { "iPad Pro(11)", { "iPad8,1", "iPad8,2", "iPad8,3", "iPad8,4" } },
    { "iPad Pro 3rd Gen(12.9)", { "iPad8,5", "iPad8,6", "iPad8,7", "iPad8,8" } },
    { "iPad 7th Gen", { "iPad7,11", "iPad7,12" } },
    { "iPad Air3", { "iPad11,3", "iPad11,4" } },
    { "iPad 8th Gen", { "iPad11,6", "iPad11,7" } },
    { "iPad Air4", { "iPad13,1", "iPad13,2" } },
    { "iPad Pro 2nd Gen(11)", { "iPad8,9", "iPad8,10" } },
    { "iPad Pro 4th Gen(12.9)", { "iPad8,11", "iPad8,12" } },
    { "iPad Pro 3rd Gen(11)", { "iPad13,4", "iPad13,5", "iPad13,6", "iPad13,7" } },
    { "iPad Pro 5th Gen(12.9)", { "iPad13,8", "iPad13,9", "iPad13,10", "iPad13,11" } },
    { "iPad 9th Gen", { "iPad12,1", "iPad12,2" } },
    { "iPad Mini", { "iPad2,5", "iPad2,6", "iPad2,7" } },
    { "iPad Mini2", { "iPad4,4", "iPad4,5", "iPad4,6" } },
    { "iPad Mini3", { "iPad4,7", "iPad4,8", "iPad4,9" } },
    { "iPad Mini4", { "iPad5,1", "iPad5,2" } },
    { "iPad Mini5", { "iPad11,1", "iPad11,2" } },
    { "iPad Mini6", { "iPad14,1", "iPad14,2" } },
    { "iPhone 4", { "iPhone3,1", "iPhone3,2", "iPhone3,3" } },
    { "iPhone 4s", { "iPhone4,1" } },
    { "iPhone 5", { "iPhone5,1", "iPhone5,2" } },
    { "iPhone 5c", { "iPhone5,3" } },
    { "iPhone 5c", { "iPhone5,4" } },
    { "iPhone 5s", { "iPhone6,1", "iPhone6,2" } },
    { "iPhone 6", { "iPhone7,2" } },
    { "iPhone 6 Plus", { "iPhone7,1" } },
    { "iPhone 6s", { "iPhone8,1" } },
    { "iPhone 6s Plus", { "iPhone8,2" } },
    { "iPhone SE", { "iPhone8,4" } },
    { "iPhone 7", { "iPhone9,1", "iPhone9,3" } },
    { "iPhone 7 Plus", { "iPhone9,2", "iPhone9,4" } },
    { "iPhone 8", { "iPhone10,1", "iPhone10,4" } },
    { "iPhone 8 Plus", { "iPhone10,2", "iPhone10,5" } },
    { "iPhone X", { "iPhone10,3", "iPhone10,6" } },
    { "iPhone XS", { "iPhone11,2" } },
    { "iPhone XS Max", { "iPhone11,4", "iPhone11,6" } },
    { "iPhone XR", { "iPhone11,8" } },
    { "iPhone 11", { "iPhone12,1" } },
    { "iPhone 11 Pro", { "iPhone12,3" } },
    { "iPhone 11 Pro Max", { "iPhone12,5" } },
    { "iPhone SE 2nd Gen", { "iPhone12,8" } },
    { "iPhone 12 mini", { "iPhone13,1" } },
    { "iPhone 12", { "iPhone13,2" } },
    { "iPhone 12 Pro", { "iPhone13,3" } },
    { "iPhone 12 Pro Max", { "iPhone13,4" } },
    { "iPhone 13 mini", { "iPhone14,4" } },
    { "iPhone 13", { "iPhone14,5" } },
    { "iPhone 13 Pro", { "iPhone14,2" } },
    { "iPhone 13 Pro Max", { "iPhone14,3" } },
    { "iPhone SE 3rd Gen", { "iPhone14,6" } },
    { "iPhone 14", { "iPhone14,7" } },
    { "iPhone 14 Plus", { "iPhone14,8" } },
    { "iPhone 14 Pro", { "iPhone15,2" } },
    { "iPhone 14 Pro Max", { "iPhone15,3" } },
    { "iPod 4", { "iPod4,1" } },
    { "iPod 5", { "iPod5,1" } },
    { "iPod 6", { "iPod7,1" } },
    { "iPod 7", { "iPod9,1" } },
};

} // namespace

std::string DeviceModelInfo::platform()
{
    utsname system {};
    if (uname(&system) != 0)
        return "";
    return system.machine;
}

DeviceModelData DeviceModelInfo::modelFor(const std::string& identifier)
{
    for (const auto& row : kModels) {
        for (auto known : row.identifiers) {
            if (known == identifier)
                return { identifier, std::string(row.name) };
        }
    }
    bool pad = ui::Screen::main().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    return { identifier, pad ? "iPad" : "iPhone" };
}

DeviceModelData DeviceModelInfo::getDeviceModel()
{
    return modelFor(platform());
}

std::string DeviceModelInfo::getDeviceType()
{
    return getDeviceModel().deviceModelStr_;
}

std::string DeviceModelInfo::getDeviceOSVersion()
{
    utsname system {};
    if (uname(&system) != 0)
        return "";
    return system.release;
}

std::size_t DeviceModelInfo::knownIdentifierCount()
{
    std::size_t count = 0;
    for (const auto& row : kModels)
        count += row.identifiers.size();
    return count;
}
