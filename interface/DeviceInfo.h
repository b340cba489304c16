#pragma once

#include <string>

// Names the device class by which view factories pick their frames: "iPad" on a tablet, else by
// the screen's height in points: 480 "iPhone", 568 "iPhone 5", 667 "iPhone 6", 812 "iPhone X",
// any other height "iPhone 6 Plus" above scale 2.1, else "iPhone 5". The class is worked out at
// the first call and kept for the life of the process. Any thread.
class DeviceInfo {
public:
    static std::string getDeviceType();
    // The screen-width class, computed on every call: "iPad", "iPhone_4.0in", "iPhone_4.7in",
    // "iPhone_5.5in", "iPhone_5.8in" or "". Main thread.
    static std::string getDeviceByWidth();

    // The rule itself, for a screen of this height and scale on a phone.
    static std::string deviceTypeFor(bool isPad, double height, double scale);

    // Forgets the kept class, so that the next call works it out again (tests switching devices).
    static void resetForTesting();
};
