#include "platform/base/TimeZone.h"

#include <memory>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/base/detail/Icu.h"

namespace base {

namespace {

    using detail::utf8;

    std::unique_ptr<icu::TimeZone> makeZone(std::string_view identifier)
    {
        auto name = icu::UnicodeString::fromUTF8(icu::StringPiece(identifier.data(), int32_t(identifier.size())));
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(name));
        icu::UnicodeString resolved;
        if (!zone || zone->getID(resolved) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID))
            return nullptr;
        return zone;
    }

} // namespace

TimeZone TimeZone::device()
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString identifier;
    zone->getID(identifier);
    // A host without zone data reads as ICU's unknown zone, which behaves as UTC.
    if (identifier == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID))
        return utc();
    return TimeZone(utf8(identifier));
}

bool TimeZone::setDevice(std::string_view identifier)
{
    auto zone = makeZone(identifier);
    if (!zone)
        return false;
    icu::TimeZone::adoptDefault(zone.release());
    return true;
}

std::optional<TimeZone> TimeZone::fromIdentifier(std::string_view identifier)
{
    if (!makeZone(identifier))
        return std::nullopt;
    return TimeZone(std::string(identifier));
}

TimeZone TimeZone::utc()
{
    return TimeZone("UTC");
}

int TimeZone::secondsFromGMT(Date date) const
{
    auto zone = makeZone(identifier_);
    if (!zone)
        return 0;
    int32_t rawOffset = 0, dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(date.timeIntervalSince1970() * 1000.0, false, rawOffset, dstOffset, status);
    if (U_FAILURE(status))
        return 0;
    return (rawOffset + dstOffset) / 1000;
}

bool TimeZone::isDaylightSavingTime(Date date) const
{
    auto zone = makeZone(identifier_);
    if (!zone)
        return false;
    int32_t rawOffset = 0, dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(date.timeIntervalSince1970() * 1000.0, false, rawOffset, dstOffset, status);
    return U_SUCCESS(status) && dstOffset != 0;
}

} // namespace base
