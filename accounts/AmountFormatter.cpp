#include "accounts/AmountFormatter.h"

#include <array>
#include <cassert>
#include <string_view>

#include "store/VXCurrencyList.h"

namespace {

// Locales whose formatting the app leaves to the device's locale.
constexpr std::array<std::string_view, 10> kDeviceLocaleIds
    = { "ar_BH", "ar_EG", "ar_JO", "ar_KW", "ne_NP", "ar_OM", "ar_QA", "ar_SA", "ta_LK", "ar_AE" };

bool keepsDeviceLocale(std::string_view localeId)
{
    for (auto id : kDeviceLocaleIds) {
        if (id == localeId)
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<base::NumberFormatter> AmountFormatter::getNumberFormatter(
    const std::shared_ptr<AccountRecord>& account, RielSymbol riel) const
{
    assert(account);
    return getNumberFormatter(account->text("currencyCode"), riel);
}

std::shared_ptr<base::NumberFormatter> AmountFormatter::getNumberFormatter(
    const std::string& currencyCode, RielSymbol riel) const
{
    auto formatter = std::make_shared<base::NumberFormatter>(base::NumberStyle::Currency);
    formatter->setCurrencyCode(currencyCode);
    // A code the table does not know has no locale id; the root locale then formats it.
    std::string localeId;
    if (auto record = VXCurrencyList::sharedManager().getCurrencyRecForCode(currencyCode))
        localeId = record->LocaleId;
    if (!keepsDeviceLocale(localeId))
        formatter->setLocale(base::Locale(localeId));
    if (localeId == "km_KH" && riel == RielSymbol::Code)
        formatter->setCurrencySymbol("KHR");
    return formatter;
}

std::string AmountFormatter::amountText(const base::NumberFormatter* formatter, const base::Decimal& amount)
{
    if (!formatter)
        return amount.toString();
    return formatter->stringFromNumber(amount);
}
