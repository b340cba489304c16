#include "platform/base/DateFormatter.h"

#include <mutex>

#include <unicode/datefmt.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/base/detail/Icu.h"

namespace base {

namespace {

    using detail::unicode;
    using detail::utf8;

    // The locale with the Gregorian calendar, so that years and months agree with base::Calendar
    // whatever calendar the locale would pick; its week rules stay the region's.
    icu::Locale gregorianLocale(const Locale& locale)
    {
        auto result = detail::icuLocale(locale);
        UErrorCode status = U_ZERO_ERROR;
        result.setKeywordValue("calendar", "gregorian", status);
        return result;
    }

    icu::DateFormat::EStyle icuStyle(DateStyle style)
    {
        switch (style) {
        case DateStyle::None:
            return icu::DateFormat::kNone;
        case DateStyle::Short:
            return icu::DateFormat::kShort;
        case DateStyle::Medium:
            return icu::DateFormat::kMedium;
        case DateStyle::Long:
            return icu::DateFormat::kLong;
        case DateStyle::Full:
            return icu::DateFormat::kFull;
        }
        return icu::DateFormat::kNone;
    }

} // namespace

struct DateFormatter::Compiled {
    std::mutex mutex;
    std::unique_ptr<icu::DateFormat> format; // guarded by mutex: ICU formats change their calendar as they work
};

DateFormatter::DateFormatter()
    : locale_(Locale::current())
    , timeZone_(TimeZone::device())
{
    recompile();
}

DateFormatter::DateFormatter(std::string pattern)
    : pattern_(std::move(pattern))
    , locale_(Locale::current())
    , timeZone_(TimeZone::device())
{
    recompile();
}

DateFormatter::DateFormatter(const DateFormatter& other)
    : pattern_(other.pattern_)
    , dateStyle_(other.dateStyle_)
    , timeStyle_(other.timeStyle_)
    , locale_(other.locale_)
    , timeZone_(other.timeZone_)
{
    recompile();
}

DateFormatter& DateFormatter::operator=(const DateFormatter& other)
{
    if (this != &other) {
        pattern_ = other.pattern_;
        dateStyle_ = other.dateStyle_;
        timeStyle_ = other.timeStyle_;
        locale_ = other.locale_;
        timeZone_ = other.timeZone_;
        recompile();
    }
    return *this;
}

DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateFormat(std::string pattern)
{
    pattern_ = std::move(pattern);
    recompile();
}

void DateFormatter::setDateStyle(DateStyle style)
{
    dateStyle_ = style;
    pattern_.clear();
    recompile();
}

void DateFormatter::setTimeStyle(DateStyle style)
{
    timeStyle_ = style;
    pattern_.clear();
    recompile();
}

void DateFormatter::setLocale(Locale locale)
{
    locale_ = std::move(locale);
    recompile();
}

void DateFormatter::setTimeZone(TimeZone zone)
{
    timeZone_ = std::move(zone);
    recompile();
}

void DateFormatter::recompile()
{
    auto compiled = std::make_shared<Compiled>();
    auto locale = gregorianLocale(locale_);
    if (!pattern_.empty()) {
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::SimpleDateFormat>(unicode(pattern_), locale, status);
        if (U_SUCCESS(status))
            compiled->format = std::move(format);
    } else if (dateStyle_ != DateStyle::None || timeStyle_ != DateStyle::None) {
        compiled->format.reset(
            icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle_), icuStyle(timeStyle_), locale));
    }
    if (compiled->format) {
        compiled->format->adoptTimeZone(icu::TimeZone::createTimeZone(unicode(timeZone_.identifier())));
        compiled->format->setLenient(false);
    }
    compiled_ = std::move(compiled);
}

std::string DateFormatter::stringFromDate(Date date) const
{
    std::lock_guard lock(compiled_->mutex);
    if (!compiled_->format)
        return {};
    icu::UnicodeString text;
    compiled_->format->format(date.timeIntervalSince1970() * 1000.0, text);
    return utf8(text);
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const
{
    std::lock_guard lock(compiled_->mutex);
    if (!compiled_->format || text.empty())
        return std::nullopt;
    auto input = unicode(text);
    icu::ParsePosition position(0);
    UDate parsed = compiled_->format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return Date(parsed / 1000.0);
}

} // namespace base
