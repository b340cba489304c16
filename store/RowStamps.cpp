#include "store/RowStamps.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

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

std::string RowStamps::newIdentity()
{
    return base::UUID::random().toString();
}
