#include "platform/base/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace base {

namespace {

    using u128 = unsigned __int128;

    // Results keep no digit below this power of ten; anything smaller is rounded away. Far below any
    // amount of money, and it keeps the plain text form of every value to a bounded length.
    constexpr std::int64_t kMinExponent = -128;

    // When two addends' exponents differ by more than this, the smaller one lies far below the last
    // of the result's 38 digits: only its sign and the fact that it is not zero can change the rounding.
    constexpr std::int64_t kAlignLimit = 80;

    constexpr std::array<u128, Decimal::kMaxDigits + 1> kPowersOfTen = [] {
        std::array<u128, Decimal::kMaxDigits + 1> powers {};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i)
            powers[i] = powers[i - 1] * 10;
        return powers;
    }();

    // Requires: 0 <= n <= 38.
    constexpr u128 pow10(int n)
    {
        return kPowersOfTen[std::size_t(n)];
    }

    constexpr u128 kMaxMantissa = pow10(Decimal::kMaxDigits) - 1;

    // Comparisons only: 128-bit division is slow. Values of 10^38 and more count as 39 digits.
    int digitCount(u128 value)
    {
        int count = 1;
        while (count <= Decimal::kMaxDigits && value >= kPowersOfTen[std::size_t(count)])
            ++count;
        return count;
    }

    // Moves trailing zero digits of `mantissa` into `exponent`, in 64 bits once the value fits.
    void stripTrailingZeros(u128& mantissa, std::int64_t& exponent)
    {
        if (mantissa == 0)
            return;
        while (mantissa > UINT64_MAX && mantissa % 10 == 0) {
            mantissa /= 10;
            ++exponent;
        }
        if (mantissa > UINT64_MAX)
            return;
        auto small = static_cast<std::uint64_t>(mantissa);
        while (small % 10 == 0) {
            small /= 10;
            ++exponent;
        }
        mantissa = small;
    }

    std::string digitsOf(u128 value)
    {
        std::string text;
        do {
            text.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
            value /= 10;
        } while (value != 0);
        std::reverse(text.begin(), text.end());
        return text;
    }

    // An unsigned integer wide enough for every intermediate result: two 38-digit mantissas multiplied,
    // a mantissa shifted by kAlignLimit digits, or a dividend scaled for 39 quotient digits.
    class WideInteger {
    public:
        static constexpr int kLimbs = 16; // 512 bits, 154 decimal digits

        WideInteger() = default;
        explicit WideInteger(u128 value)
        {
            for (int i = 0; i < 4; ++i)
                limbs_[i] = static_cast<std::uint32_t>(value >> (32 * i));
        }

        bool isZero() const
        {
            return std::all_of(limbs_.begin(), limbs_.end(), [](std::uint32_t limb) { return limb == 0; });
        }
        bool isOdd() const { return limbs_[0] & 1; }
        bool fitsU128() const
        {
            return std::all_of(limbs_.begin() + 4, limbs_.end(), [](std::uint32_t limb) { return limb == 0; });
        }
        u128 toU128() const
        {
            u128 value = 0;
            for (int i = 3; i >= 0; --i)
                value = (value << 32) | limbs_[i];
            return value;
        }

        int digitCount() const
        {
            WideInteger copy = *this;
            int count = 0;
            while (!copy.fitsU128()) {
                copy.divideSmall(1000000000u);
                count += 9;
            }
            return count + base::digitCount(copy.toU128());
        }

        void multiplySmall(std::uint32_t factor)
        {
            std::uint64_t carry = 0;
            for (auto& limb : limbs_) {
                std::uint64_t product = std::uint64_t(limb) * factor + carry;
                limb = static_cast<std::uint32_t>(product);
                carry = product >> 32;
            }
        }

        void multiplyByPowerOfTen(std::int64_t n)
        {
            for (; n >= 9; n -= 9)
                multiplySmall(1000000000u);
            if (n > 0)
                multiplySmall(static_cast<std::uint32_t>(pow10(static_cast<int>(n))));
        }

        // Divides in place and answers the remainder.
        std::uint32_t divideSmall(std::uint32_t divisor)
        {
            std::uint64_t remainder = 0;
            for (int i = kLimbs - 1; i >= 0; --i) {
                std::uint64_t current = (remainder << 32) | limbs_[i];
                limbs_[i] = static_cast<std::uint32_t>(current / divisor);
                remainder = current % divisor;
            }
            return static_cast<std::uint32_t>(remainder);
        }

        void add(const WideInteger& other)
        {
            std::uint64_t carry = 0;
            for (int i = 0; i < kLimbs; ++i) {
                std::uint64_t sum = std::uint64_t(limbs_[i]) + other.limbs_[i] + carry;
                limbs_[i] = static_cast<std::uint32_t>(sum);
                carry = sum >> 32;
            }
        }

        // Requires: *this >= other.
        void subtract(const WideInteger& other)
        {
            std::uint64_t borrow = 0;
            for (int i = 0; i < kLimbs; ++i) {
                std::uint64_t subtrahend = std::uint64_t(other.limbs_[i]) + borrow;
                borrow = limbs_[i] < subtrahend;
                limbs_[i] = static_cast<std::uint32_t>((std::uint64_t(1) << 32) + limbs_[i] - subtrahend);
            }
        }

        int compare(const WideInteger& other) const
        {
            for (int i = kLimbs - 1; i >= 0; --i) {
                if (limbs_[i] != other.limbs_[i])
                    return limbs_[i] < other.limbs_[i] ? -1 : 1;
            }
            return 0;
        }

        static WideInteger multiply(u128 a, u128 b)
        {
            WideInteger left(a), right(b), product;
            for (int i = 0; i < 4; ++i) {
                std::uint64_t carry = 0;
                for (int j = 0; j < 4; ++j) {
                    std::uint64_t term
                        = std::uint64_t(left.limbs_[i]) * right.limbs_[j] + product.limbs_[i + j] + carry;
                    product.limbs_[i + j] = static_cast<std::uint32_t>(term);
                    carry = term >> 32;
                }
                product.limbs_[i + 4] = static_cast<std::uint32_t>(carry);
            }
            return product;
        }

        // Shift-and-subtract division. Requires: 0 < divisor < 2^127, so that the running remainder
        // shifted left by one bit stays within 128 bits (every mantissa is below 10^38 < 2^127).
        WideInteger dividedBy(u128 divisor, u128& remainder) const
        {
            WideInteger quotient;
            remainder = 0;
            for (int bit = kLimbs * 32 - 1; bit >= 0; --bit) {
                remainder = (remainder << 1) | ((limbs_[bit / 32] >> (bit % 32)) & 1);
                if (remainder >= divisor) {
                    remainder -= divisor;
                    quotient.limbs_[bit / 32] |= 1u << (bit % 32);
                }
            }
            return quotient;
        }

    private:
        std::array<std::uint32_t, kLimbs> limbs_ {};
    };

    bool roundsAwayFromZero(RoundingMode mode, std::uint32_t firstDropped, bool restNonZero, bool keptIsOdd)
    {
        switch (mode) {
        case RoundingMode::Down:
            return false;
        case RoundingMode::Up:
            return firstDropped != 0 || restNonZero;
        case RoundingMode::Plain:
            return firstDropped >= 5;
        case RoundingMode::HalfEven:
            return firstDropped > 5 || (firstDropped == 5 && (restNonZero || keptIsOdd));
        }
        return false;
    }

    struct Magnitude {
        u128 mantissa = 0; // no trailing zero digit; zero has exponent 0
        int exponent = 0;
    };

    // Turns an exact magnitude into a representable one: at most 38 significant digits and no digit
    // below `minExponent`, rounded by `mode`. `sticky` says that a non-zero part smaller than one unit of
    // `value`'s last digit was already cut off (a division's remainder). A magnitude of 10^38 or more
    // is an overflow: std::nullopt.
    std::optional<Magnitude> roundMagnitude(WideInteger value, std::int64_t exponent, bool sticky, RoundingMode mode,
        std::int64_t minExponent = kMinExponent)
    {
        std::int64_t digits = value.isZero() ? 0 : value.digitCount();
        std::int64_t drop = std::max<std::int64_t>({ digits - Decimal::kMaxDigits, minExponent - exponent, 0 });
        if (drop > 0) {
            std::uint32_t firstDropped = 0;
            bool restNonZero = sticky;
            if (drop > digits) {
                // Every digit goes, and the first dropped one is a leading zero.
                restNonZero = restNonZero || !value.isZero();
                value = WideInteger();
            } else {
                for (std::int64_t i = 0; i < drop; ++i) {
                    restNonZero = restNonZero || firstDropped != 0;
                    firstDropped = value.divideSmall(10);
                }
            }
            exponent += drop;
            if (roundsAwayFromZero(mode, firstDropped, restNonZero, value.isOdd()))
                value.add(WideInteger(1));
        }

        if (value.isZero())
            return Magnitude {};
        // 99…9 rounded up can reach 10^38; dropping its last zero is exact.
        if (!value.fitsU128() || value.toU128() > kMaxMantissa) {
            value.divideSmall(10);
            ++exponent;
        }
        u128 mantissa = value.toU128();
        stripTrailingZeros(mantissa, exponent);
        if (digitCount(mantissa) + exponent > Decimal::kMaxDigits)
            return std::nullopt;
        return Magnitude { mantissa, static_cast<int>(exponent) };
    }

    std::strong_ordering compareMagnitudes(u128 leftMantissa, int leftExponent, u128 rightMantissa, int rightExponent)
    {
        if (leftMantissa == 0 || rightMantissa == 0)
            return (leftMantissa != 0) <=> (rightMantissa != 0);
        int leftMagnitude = digitCount(leftMantissa) + leftExponent;
        int rightMagnitude = digitCount(rightMantissa) + rightExponent;
        if (leftMagnitude != rightMagnitude)
            return leftMagnitude <=> rightMagnitude;
        // Same position of the leading digit: the one with the larger exponent has fewer digits, and
        // widening it to the other's length stays within 38 digits.
        if (leftExponent > rightExponent)
            leftMantissa *= pow10(leftExponent - rightExponent);
        else
            rightMantissa *= pow10(rightExponent - leftExponent);
        return leftMantissa <=> rightMantissa;
    }

} // namespace

Decimal Decimal::fromParts(unsigned __int128 mantissa, int exponent, bool negative)
{
    Decimal result;
    result.mantissa_ = mantissa;
    result.exponent_ = mantissa == 0 ? 0 : exponent;
    result.negative_ = mantissa != 0 && negative;
    return result;
}

Decimal Decimal::overflowed()
{
    Decimal result;
    result.overflow_ = true;
    return result;
}

Decimal::Decimal(std::int64_t integer)
{
    std::uint64_t magnitude
        = integer < 0 ? 0 - static_cast<std::uint64_t>(integer) : static_cast<std::uint64_t>(integer);
    auto rounded = roundMagnitude(WideInteger(magnitude), 0, false, RoundingMode::HalfEven);
    *this = fromParts(rounded->mantissa, rounded->exponent, integer < 0);
}

std::optional<Decimal> Decimal::fromString(std::string_view text)
{
    // Beyond 40 significant digits only whether the rest is zero matters for rounding to 38.
    constexpr int kKeptDigits = Decimal::kMaxDigits + 2;

    std::size_t position = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        position = 1;
    }

    WideInteger digits;
    int keptDigits = 0;
    bool restNonZero = false;
    std::int64_t exponent = 0;
    bool sawDigit = false;
    bool sawPoint = false;
    for (; position < text.size(); ++position) {
        char c = text[position];
        if (c == '.') {
            if (sawPoint)
                return std::nullopt;
            sawPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        sawDigit = true;
        int digit = c - '0';
        if (keptDigits == 0 && digit == 0) {
            if (sawPoint)
                --exponent;
            continue;
        }
        if (keptDigits < kKeptDigits) {
            digits.multiplySmall(10);
            digits.add(WideInteger(static_cast<u128>(digit)));
            ++keptDigits;
            if (sawPoint)
                --exponent;
        } else {
            restNonZero = restNonZero || digit != 0;
            if (!sawPoint)
                ++exponent;
        }
    }
    if (!sawDigit)
        return std::nullopt;

    auto magnitude = roundMagnitude(digits, exponent, restNonZero, RoundingMode::HalfEven);
    if (!magnitude)
        return std::nullopt;
    return fromParts(magnitude->mantissa, magnitude->exponent, negative);
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The shortest text that reads back as the same double: 0.1 stays 0.1.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc())
        return std::nullopt;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    auto exponentMark = text.find('e');
    if (exponentMark == std::string_view::npos)
        return std::nullopt;

    int powerOfTen = 0;
    auto exponentText = text.substr(exponentMark + 1);
    if (!exponentText.empty() && exponentText[0] == '+')
        exponentText.remove_prefix(1);
    auto parsed = std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), powerOfTen);
    if (parsed.ec != std::errc())
        return std::nullopt;

    auto significand = text.substr(0, exponentMark);
    bool negative = !significand.empty() && significand[0] == '-';
    WideInteger digits;
    std::int64_t exponent = powerOfTen;
    bool afterPoint = false;
    for (char c : significand) {
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            digits.multiplySmall(10);
            digits.add(WideInteger(static_cast<u128>(c - '0')));
            if (afterPoint)
                --exponent;
        }
    }
    auto magnitude = roundMagnitude(digits, exponent, false, RoundingMode::HalfEven);
    if (!magnitude)
        return std::nullopt;
    return fromParts(magnitude->mantissa, magnitude->exponent, negative);
}

std::string Decimal::toString() const
{
    if (overflow_)
        return "NaN";
    std::string digits = digitsOf(mantissa_);
    std::string text = negative_ ? "-" : "";
    if (exponent_ >= 0) {
        text += digits;
        if (mantissa_ != 0)
            text.append(static_cast<std::size_t>(exponent_), '0');
        return text;
    }
    auto fractionDigits = static_cast<std::size_t>(-exponent_);
    if (digits.size() > fractionDigits) {
        text += digits.substr(0, digits.size() - fractionDigits);
        text += '.';
        text += digits.substr(digits.size() - fractionDigits);
    } else {
        text += "0.";
        text.append(fractionDigits - digits.size(), '0');
        text += digits;
    }
    return text;
}

double Decimal::toDouble() const
{
    if (overflow_)
        return std::numeric_limits<double>::quiet_NaN();
    // The correctly rounded double of "<mantissa>e<exponent>".
    std::string text = (negative_ ? "-" : "") + digitsOf(mantissa_) + "e" + std::to_string(exponent_);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return 0.0;
    return value;
}

bool Decimal::isZero() const
{
    return !overflow_ && mantissa_ == 0;
}

bool Decimal::isNegative() const
{
    return !overflow_ && negative_;
}

std::optional<Decimal> Decimal::adding(const Decimal& other) const
{
    if (overflow_ || other.overflow_)
        return std::nullopt;
    if (other.isZero())
        return *this;
    if (isZero())
        return other;

    const Decimal* high = this;
    const Decimal* low = &other;
    if (high->exponent_ < low->exponent_)
        std::swap(high, low);
    std::int64_t shift = std::int64_t(high->exponent_) - low->exponent_;
    bool sameSign = high->negative_ == low->negative_;

    // Common case: both fit 38 digits once aligned, and so does their sum.
    if (shift <= kMaxDigits && high->mantissa_ < pow10(kMaxDigits - static_cast<int>(shift))) {
        u128 aligned = high->mantissa_ * pow10(static_cast<int>(shift));
        u128 result;
        bool negative;
        if (sameSign) {
            result = aligned + low->mantissa_;
            negative = high->negative_;
        } else if (aligned >= low->mantissa_) {
            result = aligned - low->mantissa_;
            negative = high->negative_;
        } else {
            result = low->mantissa_ - aligned;
            negative = low->negative_;
        }
        if (result <= kMaxMantissa) {
            std::int64_t exponent = low->exponent_;
            stripTrailingZeros(result, exponent);
            // Exact, but it may still reach 10^38: large operands with zeros at the end.
            if (result != 0 && digitCount(result) + exponent > kMaxDigits)
                return std::nullopt;
            return fromParts(result, static_cast<int>(exponent), negative);
        }
    }

    WideInteger highValue(high->mantissa_);
    WideInteger lowValue(low->mantissa_);
    std::int64_t exponent = low->exponent_;
    if (shift > kAlignLimit) {
        // Stand in a tiny non-zero addend for the far smaller one; it rounds the same way.
        lowValue = WideInteger(1);
        shift = kAlignLimit;
        exponent = high->exponent_ - kAlignLimit;
    }
    highValue.multiplyByPowerOfTen(shift);

    bool negative = high->negative_;
    if (sameSign) {
        highValue.add(lowValue);
    } else if (highValue.compare(lowValue) >= 0) {
        highValue.subtract(lowValue);
    } else {
        lowValue.subtract(highValue);
        highValue = lowValue;
        negative = low->negative_;
    }
    auto magnitude = roundMagnitude(highValue, exponent, false, RoundingMode::HalfEven);
    if (!magnitude)
        return std::nullopt;
    return fromParts(magnitude->mantissa, magnitude->exponent, negative);
}

std::optional<Decimal> Decimal::subtracting(const Decimal& other) const
{
    if (other.overflow_)
        return std::nullopt;
    return adding(other.negated());
}

std::optional<Decimal> Decimal::multiplying(const Decimal& other) const
{
    if (overflow_ || other.overflow_)
        return std::nullopt;
    if (isZero() || other.isZero())
        return Decimal();
    auto product = WideInteger::multiply(mantissa_, other.mantissa_);
    auto magnitude = roundMagnitude(product, std::int64_t(exponent_) + other.exponent_, false, RoundingMode::HalfEven);
    if (!magnitude)
        return std::nullopt;
    return fromParts(magnitude->mantissa, magnitude->exponent, negative_ != other.negative_);
}

std::optional<Decimal> Decimal::dividing(const Decimal& other) const
{
    if (overflow_ || other.overflow_ || other.isZero())
        return std::nullopt;
    if (isZero())
        return Decimal();
    // Scale the dividend so that the quotient has at least 39 digits: 38 to keep and one to round by,
    // with the remainder telling whether anything lies beyond.
    int scale = std::max(0, kMaxDigits + 1 + digitCount(other.mantissa_) - digitCount(mantissa_));
    WideInteger dividend(mantissa_);
    dividend.multiplyByPowerOfTen(scale);
    u128 remainder = 0;
    auto quotient = dividend.dividedBy(other.mantissa_, remainder);
    std::int64_t exponent = std::int64_t(exponent_) - other.exponent_ - scale;
    auto magnitude = roundMagnitude(quotient, exponent, remainder != 0, RoundingMode::HalfEven);
    if (!magnitude)
        return std::nullopt;
    return fromParts(magnitude->mantissa, magnitude->exponent, negative_ != other.negative_);
}

Decimal Decimal::negated() const
{
    if (overflow_ || mantissa_ == 0)
        return *this;
    return fromParts(mantissa_, exponent_, !negative_);
}

Decimal Decimal::abs() const
{
    return negative_ ? negated() : *this;
}

Decimal Decimal::rounded(int scale, RoundingMode mode) const
{
    if (overflow_ || std::int64_t(exponent_) >= -std::int64_t(scale))
        return *this;
    auto magnitude = roundMagnitude(WideInteger(mantissa_), exponent_, false, mode, -std::int64_t(scale));
    if (!magnitude)
        return overflowed();
    return fromParts(magnitude->mantissa, magnitude->exponent, negative_);
}

Decimal Decimal::operator+(const Decimal& other) const
{
    return adding(other).value_or(overflowed());
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return subtracting(other).value_or(overflowed());
}

Decimal Decimal::operator*(const Decimal& other) const
{
    return multiplying(other).value_or(overflowed());
}

Decimal Decimal::operator/(const Decimal& other) const
{
    return dividing(other).value_or(overflowed());
}

bool Decimal::operator==(const Decimal& other) const
{
    if (overflow_ || other.overflow_)
        return overflow_ == other.overflow_;
    // Values are kept without trailing zeros, so equal numbers have equal parts.
    return mantissa_ == other.mantissa_ && exponent_ == other.exponent_ && negative_ == other.negative_;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    // Overflowed values sort after every number.
    if (overflow_ || other.overflow_)
        return overflow_ <=> other.overflow_;
    if (negative_ != other.negative_)
        return negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    auto magnitudeOrder = compareMagnitudes(mantissa_, exponent_, other.mantissa_, other.exponent_);
    return negative_ ? 0 <=> magnitudeOrder : magnitudeOrder;
}

} // namespace base
