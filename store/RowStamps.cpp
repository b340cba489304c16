#include "store/RowStamps.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/base/Clock.h"
#include "platform/base/UUID.h"

std::string RowStamps::unixTimeStamp(base::Date date)
{
    auto stamp = static_cast<std::int64_t>(std::floor(date.timeIntervalSince1970() * 100000.0));
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, stamp);
    return text;
}

std::string RowStamps::modifiedTime(base::Date date)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", date.timeIntervalSince1970());
    return text;
}

std::string RowStamps::unixTimeStampNow()
{
    return unixTimeStamp(base::Clock::now());
}

std::string RowStamps::modifiedTimeNow()
{
    return modifiedTime(base::Clock::now());
}

namespace {

// The whole number a stamp's text holds; nothing for any other text.
std::optional<std::int64_t> wholeStampOf(const std::string& text)
{
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

} // namespace

bool RowStamps::isChangedSinceInsert(const std::string& unixTimeStamp, const std::string& modifiedTime)
{
    auto inserted = wholeStampOf(unixTimeStamp);
    auto changed = wholeStampOf(modifiedTime);
    if (!inserted || !changed)
        return false;
    return std::abs(static_cast<double>(*changed) - static_cast<double>(*inserted) / 100000.0) > 1;
}

std::string RowStamps::newIdentity()
{
    return base::UUID::random().toString();
}
