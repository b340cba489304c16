#include "store/detail/DateText.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "store/detail/LocalCalendar.h"

namespace store::detail {

namespace {

constexpr const char* kMonths[] = {"January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December"};
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string number(int value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// The text of one run of a pattern letter, e.g. 'M' repeated 3 times.
std::string field(base::Date date, const DateFields& fields, char letter, int count)
{
    switch (letter) {
    case 'd':
        return number(fields.day, count);
    case 'M':
        if (count >= 4)
            return kMonths[fields.month - 1];
        if (count == 3)
            return std::string(kMonths[fields.month - 1]).substr(0, 3);
        return number(fields.month, count);
    case 'y':
        return count == 2 ? number(fields.year % 100, 2) : number(fields.year, count);
    case 'H':
        return number(fields.hour, count);
    case 'h':
        return number(fields.hour % 12 == 0 ? 12 : fields.hour % 12, count);
    case 'm':
        return number(fields.minute, count);
    case 's':
        return number(fields.second, count);
    case 'S': {
        double seconds = date.timeIntervalSince1970();
        int milliseconds = static_cast<int>(std::floor((seconds - std::floor(seconds)) * 1000.0));
        return number(milliseconds, 3).substr(0, static_cast<std::size_t>(count));
    }
    case 'a':
        return fields.hour < 12 ? "AM" : "PM";
    case 'E':
        return count >= 4 ? kWeekdays[fields.weekday - 1] : std::string(kWeekdays[fields.weekday - 1]).substr(0, 3);
    default:
        assert(false && "unsupported date pattern letter");
        return {};
    }
}

bool isPatternLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string formatDate(base::Date date, std::string_view pattern)
{
    auto fields = fieldsOf(date);
    std::string result;
    for (std::size_t at = 0; at < pattern.size();) {
        char c = pattern[at];
        if (c == '\'') {
            auto close = pattern.find('\'', at + 1);
            if (close == std::string_view::npos)
                close = pattern.size();
            result.append(pattern.substr(at + 1, close - at - 1));
            at = close + 1;
            continue;
        }
        if (!isPatternLetter(c)) {
            result += c;
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < pattern.size() && pattern[end] == c)
            ++end;
        result += field(date, fields, c, static_cast<int>(end - at));
        at = end;
    }
    return result;
}

}  // namespace store::detail
