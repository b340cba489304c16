#include "platform/base/Date.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <ostream>

namespace base {

void PrintTo(const Date& date, std::ostream* out)
{
    const double seconds = date.timeIntervalSince1970();
    if (!std::isfinite(seconds)) {
        *out << (std::isnan(seconds) ? "no date (NaN)" : "no date (infinite)");
        return;
    }
    const double whole = std::floor(seconds);
    const auto time = static_cast<std::time_t>(whole);
    std::tm parts {};
    if (!gmtime_r(&time, &parts)) {
        *out << seconds << " s since 1970";
        return;
    }
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    *out << text;
    if (seconds != whole) {
        char fraction[16];
        std::snprintf(fraction, sizeof fraction, "%.3f", seconds - whole);
        *out << (fraction + 1); // ".250"
    }
    *out << " UTC";
}

} // namespace base
