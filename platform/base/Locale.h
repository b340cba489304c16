#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// A locale named by its identifier ("en_US", "de_DE", "km_KH"), for formatting numbers and dates
// and naming things in a language. Any identifier is accepted: one ICU has no data for falls back
// to its language, then to the root locale, so formatting never fails because of it. A small
// value, any thread.
//
// The current locale is the device's: from the environment (LANG and friends, as ICU reads it)
// until setCurrent() replaces it for the whole process. Tests that format text set it.
class Locale {
public:
    explicit Locale(std::string identifier)
        : identifier_(std::move(identifier))
    {
    }

    static Locale current();
    static void setCurrent(const Locale& locale); // any thread; formatters made earlier keep theirs

    const std::string& identifier() const { return identifier_; }
    std::string languageCode() const; // "de" for "de_DE"; empty when there is none
    std::string countryCode() const; // "DE" for "de_DE"; empty when there is none

    // The ISO 4217 code in use in the locale's region: "EUR" for de_DE, "KHR" for km_KH;
    // std::nullopt when the identifier names no region with a currency.
    std::optional<std::string> currencyCode() const;

    // Names in this locale's language: of a locale ("German (Germany)" in English) and of a currency
    // ("Euro"). Falls back to the identifier or code itself when ICU has no name for it.
    std::string displayNameForIdentifier(std::string_view identifier) const;
    std::string displayNameForCurrencyCode(std::string_view code) const;
    // The name of a region ("Germany" for "DE" in English); empty when ICU has none for it.
    std::string displayNameForCountryCode(std::string_view code) const;

    bool operator==(const Locale&) const = default;

private:
    std::string identifier_;
};

} // namespace base
