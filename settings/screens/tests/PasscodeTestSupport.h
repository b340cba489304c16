#pragma once

#include <chrono>
#include <thread>

#include "platform/host/Driver.h"

#include "settings/screens/VlxPasscodeViewCtrl.h"

// Runs the main queue until every passcode check has reported back: the checks hash on a
// background thread. False when they have not within a minute.
inline bool waitForPasscodeChecks(host::Driver& driver)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (VlxPasscodeViewCtrl::checksInFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        driver.pumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return driver.pumpUntilIdle() && VlxPasscodeViewCtrl::checksInFlight() == 0;
}
