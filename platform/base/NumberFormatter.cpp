#include "platform/base/NumberFormatter.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include "platform/base/detail/Icu.h"

namespace base {

namespace {

    constexpr int kMaxFractionDigits = 128;
    constexpr int kDecimalStyleMaxFractionDigits = 3;
    constexpr const char* kNoCurrency = "XXX";

    using detail::icuLocale;
    using detail::unicode;
    using detail::utf8;

    bool isCurrencyCode(std::string_view code)
    {
        return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    }

    UNumberFormatRoundingMode icuRoundingMode(RoundingMode mode)
    {
        switch (mode) {
        case RoundingMode::Plain:
            return UNUM_ROUND_HALFUP; // ICU's half-up is half away from zero
        case RoundingMode::HalfEven:
            return UNUM_ROUND_HALFEVEN;
        case RoundingMode::Up:
            return UNUM_ROUND_UP;
        case RoundingMode::Down:
            return UNUM_ROUND_DOWN;
        }
        return UNUM_ROUND_HALFEVEN;
    }

    int currencyFractionDigits(const std::string& code)
    {
        auto isoCode = unicode(code);
        UErrorCode status = U_ZERO_ERROR;
        int digits = ucurr_getDefaultFractionDigits(isoCode.getTerminatedBuffer(), &status);
        return U_SUCCESS(status) ? digits : 2;
    }

    // ICU writes parsed decimals as "1234.5" or, far from 1, as "1.2345E+7".
    std::optional<Decimal> decimalFromIcuText(std::string_view text)
    {
        auto mark = text.find_first_of("eE");
        if (mark == std::string_view::npos)
            return Decimal::fromString(text);
        auto mantissa = Decimal::fromString(text.substr(0, mark));
        auto exponentText = text.substr(mark + 1);
        if (!exponentText.empty() && exponentText[0] == '+')
            exponentText.remove_prefix(1);
        int exponent = 0;
        auto [end, error] = std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
        if (!mantissa || error != std::errc() || end != exponentText.data() + exponentText.size())
            return std::nullopt;
        if (exponent >= Decimal::kMaxDigits || exponent < -kMaxFractionDigits)
            return exponent > 0 ? std::nullopt : std::optional<Decimal>(Decimal());
        auto scale = exponent >= 0 ? Decimal::fromString("1" + std::string(std::size_t(exponent), '0'))
                                   : Decimal::fromString("0." + std::string(std::size_t(-exponent - 1), '0') + "1");
        return mantissa->multiplying(*scale);
    }

} // namespace

struct NumberFormatter::Compiled {
    std::optional<icu::number::LocalizedNumberFormatter> formatter; // empty when ICU refused every locale
};

NumberFormatter::NumberFormatter(NumberStyle style, Locale locale)
    : style_(style)
    , locale_(std::move(locale))
{
    recompile();
}

NumberFormatter::NumberFormatter(const NumberFormatter&) = default;
NumberFormatter& NumberFormatter::operator=(const NumberFormatter&) = default;
NumberFormatter::~NumberFormatter() = default;

bool NumberFormatter::operator==(const NumberFormatter& other) const
{
    return style_ == other.style_ && locale_ == other.locale_ && currencyCode_ == other.currencyCode_
        && currencySymbol_ == other.currencySymbol_ && minimumFractionDigits_ == other.minimumFractionDigits_
        && maximumFractionDigits_ == other.maximumFractionDigits_ && roundingMode_ == other.roundingMode_
        && usesGrouping_ == other.usesGrouping_;
}

void NumberFormatter::setNumberStyle(NumberStyle style)
{
    style_ = style;
    recompile();
}

void NumberFormatter::setLocale(Locale locale)
{
    locale_ = std::move(locale);
    recompile();
}

std::string NumberFormatter::currencyCode() const
{
    if (currencyCode_)
        return *currencyCode_;
    return locale_.currencyCode().value_or(kNoCurrency);
}

void NumberFormatter::setCurrencyCode(std::string code)
{
    currencyCode_ = std::move(code);
    recompile();
}

void NumberFormatter::setCurrencySymbol(std::optional<std::string> symbol)
{
    currencySymbol_ = std::move(symbol);
    recompile();
}

void NumberFormatter::setMinimumFractionDigits(int digits)
{
    minimumFractionDigits_ = std::clamp(digits, 0, kMaxFractionDigits);
    recompile();
}

void NumberFormatter::setMaximumFractionDigits(int digits)
{
    maximumFractionDigits_ = std::clamp(digits, 0, kMaxFractionDigits);
    recompile();
}

void NumberFormatter::setRoundingMode(RoundingMode mode)
{
    roundingMode_ = mode;
    recompile();
}

void NumberFormatter::setUsesGroupingSeparator(bool uses)
{
    usesGrouping_ = uses;
    recompile();
}

void NumberFormatter::recompile()
{
    using namespace icu::number;
    auto compiled = std::make_shared<Compiled>();
    std::string code = currencyCode();
    if (!isCurrencyCode(code))
        code = kNoCurrency;

    Precision precision = Precision::minMaxFraction(0, kDecimalStyleMaxFractionDigits);
    if (minimumFractionDigits_ || maximumFractionDigits_ || style_ == NumberStyle::Decimal) {
        int defaultDigits = style_ == NumberStyle::Currency ? currencyFractionDigits(code) : 0;
        int minimum = minimumFractionDigits_.value_or(
            std::min(defaultDigits, maximumFractionDigits_.value_or(kMaxFractionDigits)));
        int defaultMaximum = style_ == NumberStyle::Currency ? defaultDigits : kDecimalStyleMaxFractionDigits;
        int maximum = std::max(maximumFractionDigits_.value_or(defaultMaximum), minimum);
        precision = Precision::minMaxFraction(minimum, maximum);
    } else {
        precision = Precision::currency(UCURR_USAGE_STANDARD);
    }

    auto build = [&](const icu::Locale& locale) -> std::optional<LocalizedNumberFormatter> {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = icu::number::NumberFormatter::withLocale(locale)
                             .precision(precision)
                             .roundingMode(icuRoundingMode(roundingMode_))
                             .grouping(usesGrouping_ ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF);
        if (style_ == NumberStyle::Currency) {
            auto isoCode = unicode(code);
            formatter = formatter.unit(icu::CurrencyUnit(isoCode.getTerminatedBuffer(), status));
            if (currencySymbol_) {
                icu::DecimalFormatSymbols symbols(locale, status);
                symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, unicode(*currencySymbol_));
                formatter = formatter.symbols(symbols);
            }
        }
        // A trial run shows whether ICU accepted the whole set-up.
        formatter.formatInt(0, status);
        if (U_FAILURE(status))
            return std::nullopt;
        return formatter;
    };
    compiled->formatter = build(icuLocale(locale_));
    if (!compiled->formatter)
        compiled->formatter = build(icu::Locale::getRoot());
    compiled_ = std::move(compiled);
}

std::string NumberFormatter::decimalSeparator(const Locale& locale)
{
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> separators; // by locale identifier, under mutex
    {
        std::lock_guard lock(mutex);
        if (auto found = separators.find(locale.identifier()); found != separators.end())
            return found->second;
    }
    // The locale writes 1.5 as "1", its separator, "5"; nothing here depends on its grouping.
    NumberFormatter formatter(NumberStyle::Decimal, locale);
    formatter.setMinimumFractionDigits(1);
    formatter.setUsesGroupingSeparator(false);
    std::string written = formatter.stringFromNumber(*Decimal::fromString("1.5"));
    auto one = written.find('1');
    auto five = written.rfind('5');
    std::string separator = ".";
    if (one != std::string::npos && five != std::string::npos && five > one + 1)
        separator = written.substr(one + 1, five - one - 1);
    std::lock_guard lock(mutex);
    return separators.emplace(locale.identifier(), std::move(separator)).first->second;
}

std::string NumberFormatter::stringFromNumber(const Decimal& number) const
{
    std::string digits = number.toString();
    if (!compiled_->formatter)
        return digits;
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = compiled_->formatter->formatDecimal(icu::StringPiece(digits), status);
    auto text = formatted.toString(status);
    if (U_FAILURE(status))
        return digits;
    return utf8(text);
}

std::optional<Decimal> NumberFormatter::numberFromString(std::string_view text) const
{
    if (text.empty())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    auto style = style_ == NumberStyle::Currency ? UNUM_CURRENCY : UNUM_DECIMAL;
    std::unique_ptr<icu::NumberFormat> parser(icu::NumberFormat::createInstance(icuLocale(locale_), style, status));
    if (U_FAILURE(status) || !parser) {
        status = U_ZERO_ERROR;
        parser.reset(icu::NumberFormat::createInstance(icu::Locale::getRoot(), style, status));
        if (U_FAILURE(status) || !parser)
            return std::nullopt;
    }
    if (style_ == NumberStyle::Currency) {
        std::string code = currencyCode();
        auto isoCode = unicode(isCurrencyCode(code) ? code : kNoCurrency);
        parser->setCurrency(isoCode.getTerminatedBuffer(), status);
        auto* decimalFormat = dynamic_cast<icu::DecimalFormat*>(parser.get());
        if (currencySymbol_ && decimalFormat) {
            icu::DecimalFormatSymbols symbols(*decimalFormat->getDecimalFormatSymbols());
            symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, unicode(*currencySymbol_));
            decimalFormat->setDecimalFormatSymbols(symbols);
        }
    }
    parser->setLenient(false);

    auto input = unicode(text);
    icu::Formattable result;
    icu::ParsePosition position(0);
    parser->parse(input, result, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    auto digits = result.getDecimalNumber(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return decimalFromIcuText(std::string_view(digits.data(), std::size_t(digits.length())));
}

} // namespace base
