#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"

namespace base {

// A time zone named by its IANA identifier ("Europe/London", "UTC"), as ICU knows it. A small
// value, any thread.
//
// The device time zone is the one every Calendar and DateFormatter uses unless told otherwise. It
// starts as the system's (TZ or /etc/localtime, as ICU detects it) and can be changed for the
// whole process with setDevice(), which ICU's own default follows too.
class TimeZone {
public:
    static TimeZone device();
    // Makes `identifier` the device time zone. Returns false, changing nothing, for an identifier
    // ICU does not know. Any thread; calendars made earlier keep their zone.
    static bool setDevice(std::string_view identifier);

    // std::nullopt for an identifier ICU does not know. Aliases keep the name they were given.
    static std::optional<TimeZone> fromIdentifier(std::string_view identifier);
    static TimeZone utc();

    const std::string& identifier() const { return identifier_; }
    // The offset from UTC at `date`, daylight saving included: 3600 for London in July.
    int secondsFromGMT(Date date) const;
    bool isDaylightSavingTime(Date date) const;

    bool operator==(const TimeZone&) const = default;

private:
    explicit TimeZone(std::string identifier)
        : identifier_(std::move(identifier))
    {
    }

    std::string identifier_;
};

} // namespace base
