#include "settings/CommonInfo.h"

#include "platform/base/Clock.h"
#include "platform/base/Locale.h"

#include "store/VXDateTimeUtils.h"

std::string CommonInfo::get_last_seen_date() const
{
    return VXDateTimeUtils().logStringFromDate(base::Clock::now());
}

std::string CommonInfo::get_country_name_() const
{
    auto locale = base::Locale::current();
    auto code = locale.countryCode();
    auto name = locale.displayNameForCountryCode(code);
    return name.empty() ? code : name;
}
