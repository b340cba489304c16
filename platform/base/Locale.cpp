#include "platform/base/Locale.h"

#include <mutex>

#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include "platform/base/detail/Icu.h"

namespace base {

namespace {

    std::mutex gCurrentMutex;
    std::optional<std::string> gCurrent; // guarded by gCurrentMutex; unset means "from the environment"

    icu::Locale icuLocale(const std::string& identifier)
    {
        auto locale = icu::Locale::createFromName(identifier.c_str());
        return locale.isBogus() ? icu::Locale::getRoot() : locale;
    }

    using detail::utf8;

} // namespace

Locale Locale::current()
{
    std::lock_guard lock(gCurrentMutex);
    if (gCurrent)
        return Locale(*gCurrent);
    return Locale(icu::Locale::getDefault().getName());
}

void Locale::setCurrent(const Locale& locale)
{
    std::lock_guard lock(gCurrentMutex);
    gCurrent = locale.identifier();
}

std::string Locale::languageCode() const
{
    return icuLocale(identifier_).getLanguage();
}

std::string Locale::countryCode() const
{
    return icuLocale(identifier_).getCountry();
}

std::optional<std::string> Locale::currencyCode() const
{
    if (countryCode().empty())
        return std::nullopt;
    UChar code[4] = {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucurr_forLocale(icuLocale(identifier_).getName(), code, 4, &status);
    if (U_FAILURE(status) || length != 3)
        return std::nullopt;
    return utf8(icu::UnicodeString(code, length));
}

std::string Locale::displayNameForIdentifier(std::string_view identifier) const
{
    auto subject = icu::Locale::createFromName(std::string(identifier).c_str());
    if (subject.isBogus() || identifier.empty())
        return std::string(identifier);
    icu::UnicodeString name;
    subject.getDisplayName(icuLocale(identifier_), name);
    return name.isEmpty() ? std::string(identifier) : utf8(name);
}

std::string Locale::displayNameForCurrencyCode(std::string_view code) const
{
    if (code.size() != 3)
        return std::string(code);
    icu::UnicodeString isoCode = icu::UnicodeString::fromUTF8(icu::StringPiece(code.data(), int32_t(code.size())));
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar* name = ucurr_getName(isoCode.getTerminatedBuffer(), icuLocale(identifier_).getName(), UCURR_LONG_NAME,
        &isChoiceFormat, &length, &status);
    if (U_FAILURE(status) || !name)
        return std::string(code);
    return utf8(icu::UnicodeString(name, length));
}

std::string Locale::displayNameForCountryCode(std::string_view code) const
{
    if (code.empty() || code.size() > 3)
        return {};
    auto subject = icu::Locale("", std::string(code).c_str());
    icu::UnicodeString name;
    subject.getDisplayCountry(icuLocale(identifier_), name);
    auto text = utf8(name);
    // ICU answers with the code itself when it knows no name.
    return text == code ? std::string() : text;
}

} // namespace base
