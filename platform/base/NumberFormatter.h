#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Decimal.h"
#include "platform/base/Locale.h"

namespace base {

enum class NumberStyle {
    Decimal, // "1,234.568": grouping, 0 to 3 fraction digits unless set
    Currency, // "$1,234.57": the currency's symbol, pattern and fraction digits
};

// Writes Decimal values as text for a locale, exactly: the digits go to ICU as decimal text, never
// through a double, so 38-digit amounts print as they are. Reads such texts back.
//
// Unset options follow the locale and, for the currency style, the currency: fraction digits,
// grouping, symbol placement. Rounding is half-even unless set. A locale or currency that ICU does
// not know falls back to what it does know (the language, the root locale, the bare code); a
// formatter always produces text.
//
// Setters are for the owner's thread; once set up, the const members are safe from any thread.
class NumberFormatter {
public:
    explicit NumberFormatter(NumberStyle style = NumberStyle::Decimal, Locale locale = Locale::current());
    NumberFormatter(const NumberFormatter&);
    NumberFormatter& operator=(const NumberFormatter&);
    ~NumberFormatter();

    // Formatters with the same settings write every number alike.
    bool operator==(const NumberFormatter& other) const;

    NumberStyle numberStyle() const { return style_; }
    void setNumberStyle(NumberStyle style);
    const Locale& locale() const { return locale_; }
    void setLocale(Locale locale);
    // The ISO 4217 code of the currency style. Until set, the locale's own currency ("XXX", the
    // code for no currency, when the locale has none).
    std::string currencyCode() const;
    void setCurrencyCode(std::string code);
    // Replaces the currency's symbol in the output ("KHR" instead of "៛"); std::nullopt restores it.
    void setCurrencySymbol(std::optional<std::string> symbol);
    // At most 128. A minimum above the maximum raises the maximum.
    void setMinimumFractionDigits(int digits);
    void setMaximumFractionDigits(int digits);
    void setRoundingMode(RoundingMode mode);
    void setUsesGroupingSeparator(bool uses);

    // The decimal separator of `locale` as its numbers are written ("." for en_US, "," for de_DE;
    // "." when the locale writes none). Worked out once per locale and kept: a keypad asks it on
    // every key. Any thread.
    static std::string decimalSeparator(const Locale& locale);

    // An overflowed Decimal is written as the locale's "NaN".
    std::string stringFromNumber(const Decimal& number) const;
    // Reads a text of this formatter's style and locale, the whole text ("$1,234.50" for en_US
    // currency, "1.234,5" for de_DE decimal). std::nullopt when it does not read as a number.
    std::optional<Decimal> numberFromString(std::string_view text) const;

private:
    struct Compiled;
    void recompile();

    NumberStyle style_;
    Locale locale_;
    std::optional<std::string> currencyCode_;
    std::optional<std::string> currencySymbol_;
    std::optional<int> minimumFractionDigits_;
    std::optional<int> maximumFractionDigits_;
    RoundingMode roundingMode_ = RoundingMode::HalfEven;
    bool usesGrouping_ = true;

    std::shared_ptr<const Compiled> compiled_; // rebuilt by every setter, never changed after
};

} // namespace base
