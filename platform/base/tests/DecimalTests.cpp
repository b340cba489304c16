#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Decimal.h"

namespace {

using base::Decimal;
using base::RoundingMode;

const std::string kNines38(38, '9');

Decimal parse(const std::string& text)
{
    auto value = Decimal::fromString(text);
    EXPECT_TRUE(value) << "does not parse: " << text;
    return value.value_or(Decimal());
}

TEST(Decimal, ParsesPlainTextAndPrintsItBackWithoutExponentOrTrailingZeros)
{
    struct Case {
        std::string input;
        std::string text;
    };
    const Case cases[] = {
        { "100", "100" },
        { "12.5", "12.5" },
        { "-12.50", "-12.5" },
        { "0.3", "0.3" },
        { "007", "7" },
        { "0.000", "0" },
        { "-0", "0" }, // no negative zero
        { "+3", "3" },
        { "12.", "12" }, // the decimal pad's text right after the point key
        { ".5", "0.5" },
        { "0.00001", "0.00001" }, // never "1e-05"
        { "1200000", "1200000" }, // never "1.2e6"
        { kNines38, kNines38 },
        { "-0." + std::string(37, '0') + "1", "-0." + std::string(37, '0') + "1" },
        // More than 38 significant digits after the point: rounded half-even to 38.
        { "0.123456789012345678901234567890123456785", "0.12345678901234567890123456789012345678" },
        { "0.1234567890123456789012345678901234567851", "0.12345678901234567890123456789012345679" },
        { "1." + std::string(37, '9') + "9", "2" },
    };
    for (const auto& c : cases) {
        auto value = Decimal::fromString(c.input);
        ASSERT_TRUE(value) << c.input;
        EXPECT_EQ(value->toString(), c.text) << c.input;
        EXPECT_FALSE(value->isOverflow()) << c.input;
    }
    EXPECT_EQ(Decimal().toString(), "0");
    EXPECT_EQ(Decimal::zero().toString(), "0");
    EXPECT_EQ(Decimal(-42).toString(), "-42");
    EXPECT_EQ(Decimal(INT64_MIN).toString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(INT64_MAX).toString(), "9223372036854775807");
}

TEST(Decimal, RefusesAnythingButPlainDecimalText)
{
    const std::string mustFail[] = {
        "1,5", "1e3", "abc", "", "--1", " 1", "1 ", ".", "-", "+", "-.", "1.2.3", "+-1", "1-", "NaN", "inf", "0x10",
        "١٢", // Arabic-Indic digits
        "1" + std::string(38, '0'), // 10^38: one digit too many
        kNines38 + ".5", // rounds to 10^38
    };
    for (const auto& text : mustFail)
        EXPECT_FALSE(Decimal::fromString(text)) << "'" << text << "'";
}

TEST(Decimal, AddsAndSubtractsExactly)
{
    struct Case {
        std::string left, right, sum, difference;
    };
    const Case cases[] = {
        { "0.1", "0.2", "0.3", "-0.1" }, { "100", "0", "100", "100" }, { "12.50", "-12.5", "0", "25" },
        { "-7", "-3.25", "-10.25", "-3.75" }, { "1000000", "0.000001", "1000000.000001", "999999.999999" },
        // 38 significant digits survive alignment.
        { "1" + std::string(19, '0'), "0." + std::string(17, '0') + "1",
            "1" + std::string(19, '0') + "." + std::string(17, '0') + "1",
            std::string(19, '9') + "." + std::string(17, '9') + "9" },
        // Beyond 38 digits the result is rounded half-even.
        { "1" + std::string(37, '0'), "0.5", "1" + std::string(37, '0'), std::string(37, '9') + ".5" },
        { "1" + std::string(37, '0'), "1.5", "1" + std::string(36, '0') + "2", std::string(36, '9') + "8.5" },
        { "1" + std::string(37, '0'), "2.5", "1" + std::string(36, '0') + "2", std::string(36, '9') + "7.5" },
        // A far smaller addend is rounded away without disturbing the larger one.
        { "1", "0." + std::string(99, '0') + "1", "1", "1" },
        { kNines38, "0.4", kNines38, kNines38 }, // ...98.6 rounds back up
    };
    for (const auto& c : cases) {
        auto left = parse(c.left), right = parse(c.right);
        auto sum = left.adding(right);
        auto difference = left.subtracting(right);
        ASSERT_TRUE(sum && difference) << c.left << " " << c.right;
        EXPECT_EQ(sum->toString(), c.sum) << c.left << " + " << c.right;
        EXPECT_EQ(difference->toString(), c.difference) << c.left << " - " << c.right;
        EXPECT_EQ((left + right).toString(), c.sum) << c.left << " + " << c.right;
        EXPECT_EQ((left - right).toString(), c.difference) << c.left << " - " << c.right;
    }
}

TEST(Decimal, OverflowIsReportedAndSticksNeverWraps)
{
    auto nines = parse(kNines38);
    EXPECT_FALSE(nines.adding(1));
    EXPECT_FALSE(nines.adding(parse("0.5"))); // half-even rounds ...9.5 up to 10^38
    EXPECT_FALSE(nines.negated().subtracting(1));
    EXPECT_FALSE(nines.multiplying(2));
    EXPECT_FALSE(parse("1" + std::string(20, '0')).multiplying(parse("1" + std::string(18, '0'))));
    EXPECT_FALSE(nines.dividing(parse("0.1")));
    // Sums of large round amounts once passed as exact: 5×10^37 + 5×10^37 came back as 10^38.
    auto half = parse("5" + std::string(37, '0'));
    EXPECT_FALSE(half.adding(half));
    EXPECT_FALSE(half.negated().subtracting(half));
    EXPECT_TRUE((half + half).isOverflow());

    auto overflowed = nines + 1;
    EXPECT_TRUE(overflowed.isOverflow());
    EXPECT_EQ(overflowed.toString(), "NaN");
    EXPECT_TRUE(std::isnan(overflowed.toDouble()));
    EXPECT_FALSE(overflowed.isZero());
    EXPECT_FALSE(overflowed.isNegative());
    // It sticks: nothing brings an overflowed total back to a number.
    EXPECT_TRUE((overflowed - nines).isOverflow());
    EXPECT_TRUE((overflowed * 0).isOverflow());
    EXPECT_TRUE((Decimal(5) + overflowed).isOverflow());
    EXPECT_FALSE(overflowed.adding(1));
    auto total = overflowed;
    total -= 1;
    EXPECT_TRUE(total.isOverflow());
    // It equals only another overflow and sorts after every number.
    EXPECT_EQ(overflowed, nines * 2);
    EXPECT_NE(overflowed, Decimal());
    EXPECT_GT(overflowed, nines);

    EXPECT_FALSE(Decimal(1).dividing(0));
    EXPECT_TRUE((Decimal(1) / 0).isOverflow());
}

TEST(Decimal, MultipliesAndDividesRoundingHalfEvenTo38Digits)
{
    struct Case {
        std::string left, right, product, quotient;
    };
    const Case cases[] = {
        { "1.5", "2", "3", "0.75" },
        { "0.1", "0.1", "0.01", "1" },
        { "-7", "2", "-14", "-3.5" },
        { "-1.25", "-0.5", "0.625", "2.5" },
        { "1", "3", "3", "0.33333333333333333333333333333333333333" },
        { "2", "3", "6", "0.66666666666666666666666666666666666667" },
        { "100", "8", "800", "12.5" },
        { "0", "-4", "0", "0" },
        { "10", "0.0001", "0.001", "100000" },
        // A quotient whose 39th digit is exactly 5 with nothing behind it: to the even neighbour.
        { "2" + std::string(36, '0') + "1", "2", "4" + std::string(36, '0') + "2", "1" + std::string(37, '0') },
        { "2" + std::string(36, '0') + "3", "2", "4" + std::string(36, '0') + "6", "1" + std::string(36, '0') + "2" },
        // 38-digit operands: the product is rounded, not truncated.
        { std::string(19, '9'), std::string(19, '9'), std::string(18, '9') + "8" + std::string(18, '0') + "1", "1" },
        { "0." + kNines38, "0." + kNines38, "0." + std::string(37, '9') + "8", "1" },
        // Digits below 10^-128 are rounded away.
        { "0." + std::string(99, '0') + "1", "0." + std::string(99, '0') + "1", "0", "1" },
    };
    for (const auto& c : cases) {
        auto left = parse(c.left), right = parse(c.right);
        auto product = left.multiplying(right);
        auto quotient = left.dividing(right);
        ASSERT_TRUE(product && quotient) << c.left << " " << c.right;
        EXPECT_EQ(product->toString(), c.product) << c.left << " * " << c.right;
        EXPECT_EQ(quotient->toString(), c.quotient) << c.left << " / " << c.right;
        EXPECT_EQ((left * right).toString(), c.product) << c.left << " * " << c.right;
        EXPECT_EQ((left / right).toString(), c.quotient) << c.left << " / " << c.right;
    }
}

TEST(Decimal, RoundsToAScaleInEachMode)
{
    struct Case {
        std::string value;
        int scale;
        RoundingMode mode;
        std::string expected;
    };
    const Case cases[] = {
        { "2.675", 2, RoundingMode::HalfEven, "2.68" }, // 7 is odd: up to the even 8
        { "1.015", 2, RoundingMode::HalfEven, "1.02" },
        { "2.665", 2, RoundingMode::HalfEven, "2.66" }, // 6 is already even
        { "2.6651", 2, RoundingMode::HalfEven, "2.67" }, // beyond the half
        { "2.665", 2, RoundingMode::Plain, "2.67" },
        { "-2.665", 2, RoundingMode::Plain, "-2.67" }, // half away from zero
        { "2.664", 2, RoundingMode::Plain, "2.66" },
        { "2.661", 2, RoundingMode::Up, "2.67" },
        { "-2.661", 2, RoundingMode::Up, "-2.67" },
        { "2.669", 2, RoundingMode::Down, "2.66" },
        { "-2.669", 2, RoundingMode::Down, "-2.66" },
        { "99.995", 2, RoundingMode::Plain, "100" },
        { "0.5", 0, RoundingMode::HalfEven, "0" },
        { "1.5", 0, RoundingMode::HalfEven, "2" },
        { "-0.5", 0, RoundingMode::Plain, "-1" },
        { "-0.4", 0, RoundingMode::Plain, "0" }, // not "-0"
        { "0.004", 2, RoundingMode::Up, "0.01" },
        { "0.0000001", 2, RoundingMode::Up, "0.01" }, // every digit dropped
        { "0.0000001", 2, RoundingMode::HalfEven, "0" },
        { "1250", -2, RoundingMode::HalfEven, "1200" },
        { "1350", -2, RoundingMode::HalfEven, "1400" },
        { "12.5", 3, RoundingMode::Down, "12.5" }, // already within the scale
        { "7", 0, RoundingMode::Up, "7" },
    };
    for (const auto& c : cases) {
        auto rounded = parse(c.value).rounded(c.scale, c.mode);
        EXPECT_EQ(rounded.toString(), c.expected) << c.value << " scale " << c.scale << " mode " << int(c.mode);
    }
    EXPECT_TRUE(parse(kNines38).rounded(-1, RoundingMode::Plain).isOverflow());
}

TEST(Decimal, ComparesNumerically)
{
    EXPECT_EQ(parse("1.50"), parse("1.5"));
    EXPECT_EQ(parse("-0.0"), Decimal(0));
    EXPECT_EQ(parse("100"), Decimal(100));
    EXPECT_EQ(parse("1.50").toString(), "1.5");

    // Strictly ascending.
    const std::vector<std::string> ascending = {
        "-" + kNines38,
        "-100",
        "-99.99",
        "-1.5",
        "-1.05",
        "-0.0001",
        "0",
        "0.00000001",
        "0.3",
        "0.30001",
        "1",
        "9.99",
        "10",
        "10.000001",
        "1" + std::string(37, '0'),
        kNines38,
    };
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            auto order = parse(ascending[i]) <=> parse(ascending[j]);
            EXPECT_EQ(order, i <=> j) << ascending[i] << " vs " << ascending[j];
        }
    }
}

TEST(Decimal, ConvertsToAndFromDouble)
{
    struct Case {
        double value;
        std::string text;
    };
    const Case cases[] = {
        { 0.1, "0.1" }, // the shortest text that reads back as the same double
        { -12.5, "-12.5" },
        { 1e20, "100000000000000000000" },
        { 0.0, "0" },
        { 123456.789, "123456.789" },
        { 1.0 / 3.0, "0.3333333333333333" },
    };
    for (const auto& c : cases) {
        auto decimal = Decimal::fromDouble(c.value);
        ASSERT_TRUE(decimal) << c.value;
        EXPECT_EQ(decimal->toString(), c.text);
        EXPECT_EQ(decimal->toDouble(), c.value) << c.text;
    }
    EXPECT_FALSE(Decimal::fromDouble(NAN));
    EXPECT_FALSE(Decimal::fromDouble(INFINITY));
    EXPECT_FALSE(Decimal::fromDouble(1e300)); // does not fit 38 digits
    EXPECT_EQ(parse("0.3").toDouble(), 0.3);
    EXPECT_EQ(parse(kNines38).toDouble(), 1e38);
}

// A slow, obvious version of the arithmetic for comparison: values with few digits held as a
// scaled integer (value = units / 10^scale), where every result is exact in __int128.
struct Scaled {
    __int128 units;
    int scale;
};

__int128 power10(int n)
{
    __int128 value = 1;
    while (n-- > 0)
        value *= 10;
    return value;
}

std::string plainText(__int128 units, int scale)
{
    bool negative = units < 0;
    unsigned __int128 magnitude = negative ? -units : units;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (int(digits.size()) <= scale)
        digits.insert(0, std::string(scale - digits.size() + 1, '0'));
    std::string whole = digits.substr(0, digits.size() - scale);
    std::string fraction = digits.substr(digits.size() - scale);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (whole == "0" && fraction.empty())
        return "0";
    return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

// Long division, one digit at a time, to 39 significant digits; then half-even to 38.
std::string slowQuotient(__int128 numerator, __int128 denominator)
{
    if (numerator == 0)
        return "0";
    bool negative = (numerator < 0) != (denominator < 0);
    numerator = numerator < 0 ? -numerator : numerator;
    denominator = denominator < 0 ? -denominator : denominator;
    std::string digits = plainText(numerator / denominator, 0);
    std::size_t point = digits.size();
    __int128 remainder = numerator % denominator;
    auto significant = [&] {
        auto first = digits.find_first_not_of('0');
        return first == std::string::npos ? 0 : digits.size() - first;
    };
    while (significant() < 39) {
        remainder *= 10;
        digits += char('0' + int(remainder / denominator));
        remainder %= denominator;
    }
    int dropped = digits.back() - '0';
    digits.pop_back();
    bool odd = (digits.back() - '0') % 2 == 1;
    if (dropped > 5 || (dropped == 5 && (remainder != 0 || odd))) {
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++point;
        } else {
            ++digits[i];
        }
    }
    std::string fraction = digits.substr(point);
    std::string whole = digits.substr(0, point);
    while (whole.size() > 1 && whole[0] == '0')
        whole.erase(0, 1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

__int128 slowRound(__int128 units, int scale, int targetScale, RoundingMode mode)
{
    if (targetScale >= scale)
        return units * power10(targetScale - scale);
    __int128 divisor = power10(scale - targetScale);
    __int128 magnitude = units < 0 ? -units : units;
    __int128 kept = magnitude / divisor;
    __int128 rest = magnitude % divisor;
    bool up = false;
    switch (mode) {
    case RoundingMode::Down:
        break;
    case RoundingMode::Up:
        up = rest != 0;
        break;
    case RoundingMode::Plain:
        up = rest * 2 >= divisor;
        break;
    case RoundingMode::HalfEven:
        up = rest * 2 > divisor || (rest * 2 == divisor && kept % 2 == 1);
        break;
    }
    kept += up;
    return units < 0 ? -kept : kept;
}

TEST(Decimal, AgreesWithSlowScaledIntegerArithmeticOnRandomValues)
{
    std::mt19937_64 random(20260115);
    auto randomValue = [&] {
        int digits = std::uniform_int_distribution<int>(1, 12)(random);
        __int128 units = std::uniform_int_distribution<std::int64_t>(0, std::int64_t(power10(digits)) - 1)(random);
        if (random() % 2)
            units = -units;
        if (random() % 16 == 0)
            units = 0;
        return Scaled { units, std::uniform_int_distribution<int>(0, 6)(random) };
    };
    const RoundingMode modes[] = { RoundingMode::Plain, RoundingMode::HalfEven, RoundingMode::Up, RoundingMode::Down };

    for (int round = 0; round < 20000; ++round) {
        auto a = randomValue(), b = randomValue();
        auto left = parse(plainText(a.units, a.scale));
        auto right = parse(plainText(b.units, b.scale));
        int common = std::max(a.scale, b.scale);
        __int128 aUnits = a.units * power10(common - a.scale);
        __int128 bUnits = b.units * power10(common - b.scale);
        std::string context = plainText(a.units, a.scale) + " , " + plainText(b.units, b.scale);

        EXPECT_EQ((left + right).toString(), plainText(aUnits + bUnits, common)) << context;
        EXPECT_EQ((left - right).toString(), plainText(aUnits - bUnits, common)) << context;
        EXPECT_EQ((left * right).toString(), plainText(a.units * b.units, a.scale + b.scale)) << context;
        if (b.units != 0) {
            EXPECT_EQ((left / right).toString(), slowQuotient(a.units * power10(b.scale), b.units * power10(a.scale)))
                << context;
        }
        EXPECT_EQ(left <=> right, aUnits <=> bUnits) << context;
        EXPECT_EQ(left == right, aUnits == bUnits) << context;

        int target = std::uniform_int_distribution<int>(-2, 5)(random);
        auto mode = modes[random() % 4];
        __int128 roundedUnits = slowRound(a.units, a.scale, target, mode);
        std::string expected
            = target >= 0 ? plainText(roundedUnits, target) : plainText(roundedUnits * power10(-target), 0);
        EXPECT_EQ(left.rounded(target, mode).toString(), expected)
            << context << " scale " << target << " mode " << int(mode);
    }
}

} // namespace

namespace {

// A slower, obvious version for values of any size: digit strings added and multiplied by hand,
// then rounded half-even to 38 significant digits and no digit below 10^-128.
struct Exact {
    bool negative = false;
    std::string digits; // most significant first, no leading zeros ("" is zero)
    long exponent = 0; // value = digits × 10^exponent
};

std::string stripLeadingZeros(std::string digits)
{
    auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

int compareDigits(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string addDigits(const std::string& a, const std::string& b)
{
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int digit
            = carry + (i < a.size() ? a[a.size() - 1 - i] - '0' : 0) + (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        sum.insert(sum.begin(), char('0' + digit % 10));
        carry = digit / 10;
    }
    return stripLeadingZeros(sum);
}

// Requires: a >= b.
std::string subtractDigits(const std::string& a, const std::string& b)
{
    std::string difference;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int digit = (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = digit < 0;
        difference.insert(difference.begin(), char('0' + digit + 10 * borrow));
    }
    return stripLeadingZeros(difference);
}

std::string multiplyDigits(const std::string& a, const std::string& b)
{
    std::vector<int> product(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j)
            product[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
    for (std::size_t k = product.size() - 1; k > 0; --k) {
        product[k - 1] += product[k] / 10;
        product[k] %= 10;
    }
    std::string digits;
    for (int digit : product)
        digits += char('0' + digit);
    return stripLeadingZeros(digits);
}

Exact exactSum(Exact a, Exact b)
{
    long exponent = std::min(a.exponent, b.exponent);
    if (!a.digits.empty())
        a.digits.append(std::size_t(a.exponent - exponent), '0');
    if (!b.digits.empty())
        b.digits.append(std::size_t(b.exponent - exponent), '0');
    if (a.negative == b.negative)
        return { a.negative, addDigits(a.digits, b.digits), exponent };
    if (compareDigits(a.digits, b.digits) >= 0)
        return { a.negative, subtractDigits(a.digits, b.digits), exponent };
    return { b.negative, subtractDigits(b.digits, a.digits), exponent };
}

// The plain text of the exact value rounded as Decimal rounds, or "NaN" when it overflows.
std::string roundedText(Exact value)
{
    std::string digits = stripLeadingZeros(value.digits);
    long exponent = value.exponent;
    long drop = std::max({ long(digits.size()) - 38, -128 - exponent, 0L });
    if (drop > 0 && !digits.empty()) {
        long size = long(digits.size());
        std::string kept = drop >= size ? "" : digits.substr(0, std::size_t(size - drop));
        int firstDropped = drop > size ? 0 : digits[std::size_t(size - drop)] - '0';
        std::string rest = drop > size ? digits : digits.substr(std::size_t(size - drop + 1));
        bool restNonZero = rest.find_first_not_of('0') != std::string::npos;
        bool odd = !kept.empty() && (kept.back() - '0') % 2 == 1;
        digits = kept;
        if (firstDropped > 5 || (firstDropped == 5 && (restNonZero || odd)))
            digits = addDigits(digits.empty() ? "0" : digits, "1");
        digits = stripLeadingZeros(digits);
        exponent += drop;
    }
    if (digits.empty())
        return "0";
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (long(digits.size()) + exponent > 38)
        return "NaN";
    std::string text = value.negative ? "-" : "";
    if (exponent >= 0)
        return text + digits + std::string(std::size_t(exponent), '0');
    std::size_t fraction = std::size_t(-exponent);
    if (digits.size() > fraction)
        return text + digits.substr(0, digits.size() - fraction) + "." + digits.substr(digits.size() - fraction);
    return text + "0." + std::string(fraction - digits.size(), '0') + digits;
}

TEST(Decimal, AgreesWithDigitStringArithmeticAcrossTheWholeRange)
{
    std::mt19937_64 random(38);
    auto randomExact = [&] {
        Exact value;
        int length = std::uniform_int_distribution<int>(1, 38)(random);
        value.digits = std::to_string(1 + random() % 9);
        for (int i = 1; i < length; ++i)
            value.digits += char('0' + random() % 10);
        // Mostly near one another, so that sums carry and cancel; now and then far apart.
        int spread = random() % 8 == 0 ? 120 : 20;
        value.exponent = std::uniform_int_distribution<long>(-spread, 38 - length)(random);
        value.negative = random() % 2;
        return value;
    };
    auto negate = [](Exact value) {
        value.negative = !value.negative;
        return value;
    };

    for (int round = 0; round < 20000; ++round) {
        Exact a = randomExact(), b = randomExact();
        std::string aText = roundedText(a), bText = roundedText(b);
        if (aText == "NaN" || bText == "NaN" || aText == "0" || bText == "0")
            continue;
        auto left = parse(aText), right = parse(bText);
        // The operands must be what the slow side sees: exactly representable.
        ASSERT_EQ(left.toString(), aText);

        Exact product { a.negative != b.negative, multiplyDigits(a.digits, b.digits), a.exponent + b.exponent };
        std::string context = aText + " , " + bText;
        EXPECT_EQ((left + right).toString(), roundedText(exactSum(a, b))) << context;
        EXPECT_EQ((left - right).toString(), roundedText(exactSum(a, negate(b)))) << context;
        EXPECT_EQ((left * right).toString(), roundedText(product)) << context;

        auto difference = exactSum(a, negate(b));
        int expectedOrder = difference.digits.empty() ? 0 : (difference.negative ? -1 : 1);
        EXPECT_EQ(left <=> right, expectedOrder <=> 0) << context;
    }
}

} // namespace
