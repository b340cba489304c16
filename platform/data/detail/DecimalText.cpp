#include "platform/data/detail/DecimalText.h"

#include <algorithm>
#include <string>

namespace data::detail {

namespace {

    constexpr int kMaxFastDigits = 36; // leaves room to add many values before a 128-bit overflow

    struct ScaledInteger {
        __int128 mantissa = 0;
        int scale = 0;
    };

    // Reads "-12.50" as (-1250, 2). Plain texts only, as the store writes them; anything else, or
    // more digits than fit comfortably, is std::nullopt (the caller then takes the slow road).
    std::optional<ScaledInteger> parseFast(std::string_view text)
    {
        ScaledInteger result;
        std::size_t i = 0;
        bool negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negative = text[i++] == '-';
        int digits = 0;
        bool point = false;
        bool any = false;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (c == '.' && !point) {
                point = true;
                continue;
            }
            if (c < '0' || c > '9')
                return std::nullopt;
            any = true;
            if (digits > 0 || c != '0')
                ++digits;
            if (digits > kMaxFastDigits)
                return std::nullopt;
            result.mantissa = result.mantissa * 10 + (c - '0');
            if (point)
                ++result.scale;
        }
        if (!any)
            return std::nullopt;
        if (negative)
            result.mantissa = -result.mantissa;
        return result;
    }

    // 10^37: the fast sum switches to Decimal arithmetic before it reaches this size.
    constexpr __int128 kFastLimit = static_cast<__int128>(10'000'000'000'000'000'000ULL) * 1'000'000'000'000'000'000LL;

    bool multiplyByPowerOfTen(__int128& value, int exponent)
    {
        for (int i = 0; i < exponent; ++i) {
            if (__builtin_mul_overflow(value, 10, &value))
                return false;
        }
        return true;
    }

    std::string toText(__int128 mantissa, int scale)
    {
        bool negative = mantissa < 0;
        unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(mantissa) : mantissa;
        // Digits from the right, with the point after `scale` of them and at least one before it.
        char buffer[64];
        char* end = buffer + sizeof buffer;
        char* cursor = end;
        int written = 0;
        do {
            if (scale > 0 && written == scale)
                *--cursor = '.';
            *--cursor = static_cast<char>('0' + static_cast<int>(magnitude % 10));
            magnitude /= 10;
            ++written;
        } while (magnitude != 0 || written <= scale);
        if (negative)
            *--cursor = '-';
        return std::string(cursor, end);
    }

} // namespace

int compareDecimalText(std::string_view a, std::string_view b)
{
    auto left = base::Decimal::fromString(a);
    auto right = base::Decimal::fromString(b);
    if (left && right)
        return *left < *right ? -1 : (*right < *left ? 1 : 0);
    if (left || right)
        return left ? 1 : -1;
    int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool DecimalSum::add(std::string_view text)
{
    if (slow_)
        return addSlow(text);
    if (auto value = parseFast(text)) {
        __int128 sum = mantissa_;
        __int128 addend = value->mantissa;
        bool fits = multiplyByPowerOfTen(sum, value->scale - scale_)
            && multiplyByPowerOfTen(addend, scale_ - value->scale) && !__builtin_add_overflow(sum, addend, &sum)
            && sum < kFastLimit && sum > -kFastLimit;
        if (fits) {
            mantissa_ = sum;
            scale_ = std::max(scale_, value->scale);
            return true;
        }
    }
    // From here on the sum may need all 38 digits of a Decimal, or the text is unusual.
    slowSum_ = result();
    slow_ = true;
    return addSlow(text);
}

bool DecimalSum::addSlow(std::string_view text)
{
    auto value = base::Decimal::fromString(text);
    if (!value)
        return false;
    slowSum_ += *value;
    return true;
}

base::Decimal DecimalSum::result() const
{
    if (slow_)
        return slowSum_;
    // The fast sum stays below 10^37, so its text always fits a Decimal.
    return base::Decimal::fromString(toText(mantissa_, scale_)).value_or(base::Decimal::zero());
}

} // namespace data::detail
