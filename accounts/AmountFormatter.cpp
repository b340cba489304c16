#include "accounts/AmountFormatter.h"

#include <array>
#include <cassert>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>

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
    // Every screen that shows an amount asks on opening; compiling ICU's formatter three times
    // over (code, locale, symbol) each time cost more than the rest of making the formatter.
    using Recipe = std::tuple<std::string, RielSymbol, std::string>; // code, symbol, device locale
    static std::mutex mutex;
    static std::map<Recipe, base::NumberFormatter> made; // under mutex
    Recipe recipe { currencyCode, riel, base::Locale::current().identifier() };
    {
        std::lock_guard lock(mutex);
        if (auto found = made.find(recipe); found != made.end())
            return std::make_shared<base::NumberFormatter>(found->second);
    }
    base::NumberFormatter formatter(base::NumberStyle::Currency, base::Locale(std::get<2>(recipe)));
    formatter.setCurrencyCode(currencyCode);
    // A code the table does not know has no locale id; the root locale then formats it.
    std::string localeId;
    if (auto record = VXCurrencyList::sharedManager().getCurrencyRecForCode(currencyCode))
        localeId = record->LocaleId;
    if (!keepsDeviceLocale(localeId))
        formatter.setLocale(base::Locale(localeId));
    if (localeId == "km_KH" && riel == RielSymbol::Code)
        formatter.setCurrencySymbol("KHR");
    std::lock_guard lock(mutex);
    return std::make_shared<base::NumberFormatter>(made.emplace(std::move(recipe), std::move(formatter)).first->second);
}

std::string AmountFormatter::amountText(const base::NumberFormatter* formatter, const base::Decimal& amount)
{
    if (!formatter)
        return amount.toString();
    return formatter->stringFromNumber(amount);
}
