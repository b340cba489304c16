#pragma once

#include <compare>
#include <iosfwd>

namespace base {

// A moment in time: seconds since 1970-01-01 00:00:00 UTC, as a double (fractions of a second
// are kept). A plain value, cheap to copy, any thread. The current moment comes from base::Clock.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970)
        : seconds_(secondsSince1970)
    {
    }

    static constexpr Date fromTimeIntervalSince1970(double seconds) { return Date(seconds); }
    static Date now(); // base::Clock::now()

    constexpr double timeIntervalSince1970() const { return seconds_; }
    constexpr double timeIntervalSinceDate(Date other) const { return seconds_ - other.seconds_; }
    constexpr Date dateByAddingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

    constexpr bool operator==(const Date&) const = default;
    constexpr auto operator<=>(const Date&) const = default;

private:
    double seconds_ = 0;
};

// Writes the date as "2026-01-15 12:00:00 UTC" (with the fraction of a second when it has one),
// so that a test that compares dates shows them as dates when it fails.
void PrintTo(const Date& date, std::ostream* out);

} // namespace base
