#include "entry/CalcExpression.h"

#include <cctype>

#include "platform/base/Localization.h"
#include "platform/base/NumberFormatter.h"

namespace {

// A recursive-descent reader of the grammar in the header. Each step returns std::nullopt when the
// text does not fit or the arithmetic fails; the checked Decimal operations refuse overflow and
// division by zero, so no step ever yields NaN or infinity.
class Reader {
public:
    explicit Reader(std::string_view text)
        : text_(text)
    {
    }

    // Why the arithmetic failed; Unreadable when it did not (the text itself did not fit).
    CalcExpression::Refusal failure() const { return failure_; }

    std::optional<base::Decimal> readAll()
    {
        auto value = sum();
        skipSpaces();
        if (!value || position_ != text_.size())
            return std::nullopt;
        return value;
    }

private:
    std::optional<base::Decimal> sum()
    {
        auto value = product();
        while (value) {
            char op = peek();
            if (op != '+' && op != '-')
                break;
            ++position_;
            auto right = product();
            if (!right)
                return std::nullopt;
            value = op == '+' ? value->adding(*right) : value->subtracting(*right);
            if (!value)
                failure_ = CalcExpression::Refusal::TooLarge;
        }
        return value;
    }

    std::optional<base::Decimal> product()
    {
        auto value = signedNumber();
        while (value) {
            char op = peek();
            if (op != '*' && op != '/')
                break;
            ++position_;
            auto right = signedNumber();
            if (!right)
                return std::nullopt;
            value = op == '*' ? value->multiplying(*right) : value->dividing(*right);
            if (!value)
                failure_ = op == '/' && right->isZero() ? CalcExpression::Refusal::DivisionByZero
                                                        : CalcExpression::Refusal::TooLarge;
        }
        return value;
    }

    std::optional<base::Decimal> signedNumber()
    {
        bool negative = false;
        for (char c = peek(); c == '+' || c == '-'; c = peek()) {
            negative = negative != (c == '-');
            ++position_;
        }
        auto value = number();
        if (!value)
            return std::nullopt;
        return negative ? value->negated() : *value;
    }

    std::optional<base::Decimal> number()
    {
        skipSpaces();
        std::string digits;
        bool point = false;
        bool anything = false;
        while (position_ < text_.size()) {
            char c = text_[position_];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                digits += c;
            } else if (c == '.') {
                if (point)
                    return std::nullopt; // a second point in one number
                point = true;
                digits += c;
            } else {
                break;
            }
            anything = true;
            ++position_;
        }
        if (!anything)
            return std::nullopt;
        // "." and "12." and ".5" are what a keypad leaves half typed.
        if (digits.front() == '.')
            digits.insert(digits.begin(), '0');
        if (digits.back() == '.')
            digits += '0';
        return base::Decimal::fromString(digits);
    }

    char peek()
    {
        skipSpaces();
        return position_ < text_.size() ? text_[position_] : '\0';
    }

    void skipSpaces()
    {
        while (position_ < text_.size() && text_[position_] == ' ')
            ++position_;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    CalcExpression::Refusal failure_ = CalcExpression::Refusal::Unreadable;
};

std::string_view withoutTrailingOperators(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || CalcExpression::isOperator(text.back())))
        text.remove_suffix(1);
    return text;
}

// The value of a text, or why there is none.
struct Outcome {
    std::optional<base::Decimal> value;
    CalcExpression::Refusal refusal = CalcExpression::Refusal::Unreadable;
};

Outcome evaluateText(std::string_view text)
{
    text = withoutTrailingOperators(text);
    if (text.empty())
        return {};
    Reader reader(text);
    auto value = reader.readAll();
    if (!value)
        return { std::nullopt, reader.failure() };
    auto rounded = value->rounded(2, base::RoundingMode::HalfEven);
    if (rounded.isOverflow() || CalcExpression::integerDigits(rounded) > CalcExpression::kMaxIntegerDigits)
        return { std::nullopt, CalcExpression::Refusal::TooLarge };
    if (rounded.isZero())
        return { base::Decimal() };
    return { rounded };
}

} // namespace

std::optional<base::Decimal> CalcExpression::evaluate(std::string_view text)
{
    return evaluateText(text).value;
}

std::optional<CalcExpression::Refusal> CalcExpression::refusalOf(std::string_view text)
{
    auto outcome = evaluateText(text);
    if (outcome.value)
        return std::nullopt;
    return outcome.refusal;
}

std::string CalcExpression::refusalMessage(Refusal refusal)
{
    switch (refusal) {
    case Refusal::DivisionByZero:
        return base::L("Cannot divide by 0");
    case Refusal::TooLarge:
        return base::L("The amount is too large");
    case Refusal::Unreadable:
        break;
    }
    return base::L("This is not an amount");
}

std::optional<base::Decimal> CalcExpression::readAmount(std::string_view text)
{
    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::string digits;
    bool point = false;
    for (char c : text) {
        if (c == '.') {
            if (point)
                return std::nullopt;
            point = true;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        digits += c;
    }
    if (digits.empty() || digits.front() == '.')
        digits.insert(digits.begin(), '0');
    if (digits.back() == '.')
        digits += '0';
    auto value = base::Decimal::fromString(digits);
    if (!value)
        return std::nullopt;
    if (value->isZero())
        return base::Decimal();
    return negative ? value->negated() : *value;
}

std::string CalcExpression::text(const base::Decimal& value)
{
    return value.isZero() ? std::string("0") : value.toString();
}

std::string CalcExpression::fixedTwoPlaces(const base::Decimal& value)
{
    auto rounded = value.rounded(2, base::RoundingMode::HalfEven);
    if (rounded.isZero())
        return "0.00";
    std::string plain = rounded.toString();
    auto point = plain.find('.');
    if (point == std::string::npos)
        return plain + ".00";
    plain.append(2 - (plain.size() - point - 1), '0');
    return plain;
}

int CalcExpression::integerDigits(const base::Decimal& value)
{
    auto whole = value.abs().rounded(0, base::RoundingMode::Down);
    if (whole.isZero())
        return 0;
    return static_cast<int>(whole.toString().size());
}

std::string CalcExpression::decimalSeparator(const base::Locale& locale)
{
    return base::NumberFormatter::decimalSeparator(locale);
}

std::string CalcExpression::localised(std::string_view text, std::string_view separator)
{
    std::string shown;
    for (char c : text) {
        if (c == '.')
            shown += separator;
        else
            shown += c;
    }
    return shown;
}
