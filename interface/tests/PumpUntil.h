#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/host/Driver.h"

namespace interfacetest {

// Pumps the run loop until `done` holds (work on the background queue lands on the main queue),
// for at most ten seconds of real time. False when it never held.
inline bool pumpUntil(host::Driver& driver, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        driver.pumpUntilIdle();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace interfacetest
