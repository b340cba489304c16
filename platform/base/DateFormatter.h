#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/base/Locale.h"
#include "platform/base/TimeZone.h"

namespace base {

enum class DateStyle {
    None,
    Short, // "1/15/26", "12:00 PM" in en_US
    Medium, // "Jan 15, 2026", "12:00:00 PM"
    Long, // "January 15, 2026", "12:00:00 PM UTC"
    Full, // "Thursday, January 15, 2026"
};

// Writes dates as text and reads them back, in a locale and a time zone, on the Gregorian calendar.
// Either a fixed pattern of the Unicode date-field symbols ("dd/MM/yyyy", "d-MMM-yyyy, EEEE",
// "h:mm a"; "YYYY" is the year of the week, whose rules follow the locale) or the locale's date and
// time styles, whichever was set last: setting a style drops the pattern, setting a pattern wins
// over the styles. With neither, texts are empty.
//
// Starts with the current locale and the device time zone as they are when it is made.
// Setters are for the owner's thread; the const members are safe from any thread.
class DateFormatter {
public:
    DateFormatter();
    explicit DateFormatter(std::string pattern);
    DateFormatter(const DateFormatter&);
    DateFormatter& operator=(const DateFormatter&);
    ~DateFormatter();

    const std::string& dateFormat() const { return pattern_; }
    void setDateFormat(std::string pattern);
    void setDateStyle(DateStyle style);
    void setTimeStyle(DateStyle style);
    const Locale& locale() const { return locale_; }
    void setLocale(Locale locale);
    const TimeZone& timeZone() const { return timeZone_; }
    void setTimeZone(TimeZone zone);

    std::string stringFromDate(Date date) const;
    // Reads a whole text written the way this formatter writes; fields the text does not hold come
    // from 1 January 1970, 00:00 in the formatter's zone. std::nullopt when it does not read
    // (strictly: "31/02/2026" is refused).
    std::optional<Date> dateFromString(std::string_view text) const;

private:
    struct Compiled;
    void recompile();

    std::string pattern_;
    DateStyle dateStyle_ = DateStyle::None;
    DateStyle timeStyle_ = DateStyle::None;
    Locale locale_;
    TimeZone timeZone_;

    std::shared_ptr<Compiled> compiled_; // replaced by every setter
};

} // namespace base
