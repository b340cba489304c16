#pragma once

#include <cstddef>
#include <string>

// A device's hardware identifier and the model name it stands for.
struct DeviceModelData {
    std::string deviceModel_; // the identifier as the system reports it
    std::string deviceModelStr_; // the readable model name
};

// Turns the hardware identifier into a readable model name for the support mail and the
// newsletter sign-up, and reports the system version. Unlisted identifiers (any desktop) read as
// "iPad" on the tablet layout and "iPhone" otherwise. Holds nothing; any thread for platform(),
// the main thread for the rest.
class DeviceModelInfo {
public:
    // The machine's hardware identifier (the kernel's machine name here).
    static std::string platform();
    // The identifier with its model name.
    static DeviceModelData getDeviceModel();
    static DeviceModelData modelFor(const std::string& identifier);
    static std::string getDeviceType();
    // The system's version text (the kernel release here).
    static std::string getDeviceOSVersion();
    // How many identifiers the table names.
    static std::size_t knownIdentifierCount();
};
