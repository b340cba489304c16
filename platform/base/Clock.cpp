#include "platform/base/Clock.h"

#include <atomic>
#include <chrono>

namespace base {

namespace {

    // Fixed time in seconds, or NaN-free "system" marked by the flag. Offset applies to the system clock.
    std::atomic<bool> gFixed { false };
    std::atomic<double> gFixedSeconds { 0 };
    std::atomic<double> gSystemOffset { 0 };

    double systemSeconds()
    {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }

} // namespace

Date Clock::now()
{
    if (gFixed.load())
        return Date(gFixedSeconds.load());
    return Date(systemSeconds() + gSystemOffset.load());
}

void Clock::set(Date fixed)
{
    gFixedSeconds.store(fixed.timeIntervalSince1970());
    gFixed.store(true);
}

void Clock::advance(double seconds)
{
    if (gFixed.load()) {
        double expected = gFixedSeconds.load();
        while (!gFixedSeconds.compare_exchange_weak(expected, expected + seconds)) { }
        return;
    }
    double expected = gSystemOffset.load();
    while (!gSystemOffset.compare_exchange_weak(expected, expected + seconds)) { }
}

void Clock::useSystemClock()
{
    gFixed.store(false);
    gSystemOffset.store(0);
}

bool Clock::isFixed()
{
    return gFixed.load();
}

Date Date::now()
{
    return Clock::now();
}

} // namespace base
