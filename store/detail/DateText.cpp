#include "store/detail/DateText.h"

#include "platform/base/DateFormatter.h"

namespace store::detail {

std::string formatDate(base::Date date, std::string_view pattern)
{
    return base::DateFormatter(std::string(pattern)).stringFromDate(date);
}

std::string mediumDate(base::Date date)
{
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateStyle::Medium);
    return formatter.stringFromDate(date);
}

std::optional<base::Date> parseMediumDate(std::string_view text)
{
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateStyle::Medium);
    return formatter.dateFromString(text);
}

} // namespace store::detail
