#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class RoundingMode {
    Plain, // half away from zero ("half up")
    HalfEven, // half to the even neighbour (banker's rounding)
    Up, // away from zero
    Down, // towards zero
};

// An exact decimal number, as money amounts need: up to 38 significant digits held as an
// unsigned 128-bit mantissa, a sign and a base-10 exponent. A regular value type, any thread.
//
// Arithmetic that can overflow comes in two forms: the checked members (`adding`, `subtracting`,
// `multiplying`, `dividing`) return std::nullopt on overflow or division by zero; the operators
// are for app code that adds amounts of money, and on overflow they set the result's
// `isOverflow()` flag, which sticks through later arithmetic and prints as "NaN", so it is
// never mistaken for a number (division by zero sets it too). Nothing ever wraps.
//
// A value's magnitude stays below 10^38; results of arithmetic are rounded half-even to 38
// significant digits, and digits below 10^-128 are rounded away.
class Decimal {
public:
    static constexpr int kMaxDigits = 38;

    constexpr Decimal() = default; // zero
    Decimal(std::int64_t integer); // NOLINT: implicit, so `Decimal total = 0;` reads naturally
    Decimal(int integer)
        : Decimal(static_cast<std::int64_t>(integer))
    {
    }

    // Parses "12", "-12.50", "0.3", "1e3" is refused. '.' is the only decimal point; no grouping.
    // Anything else is std::nullopt, never a silent NaN.
    static std::optional<Decimal> fromString(std::string_view text);
    // The nearest decimal of at most 17 significant digits; for values that arrive as double
    // from outside (never for money on its way to the store). NaN and infinity give nullopt.
    static std::optional<Decimal> fromDouble(double value);
    static Decimal zero() { return {}; }

    // Plain text: "100", "12.5", "0.3", "-7", "0" for zero; never exponent notation, no
    // trailing zeros after the point.
    std::string toString() const;
    double toDouble() const; // for drawing only

    bool isZero() const;
    bool isNegative() const;
    bool isOverflow() const { return overflow_; }

    std::optional<Decimal> adding(const Decimal& other) const;
    std::optional<Decimal> subtracting(const Decimal& other) const;
    std::optional<Decimal> multiplying(const Decimal& other) const;
    std::optional<Decimal> dividing(const Decimal& other) const; // rounded half-even to 38 digits
    Decimal negated() const;
    Decimal abs() const;

    // Rounds to `scale` digits after the point (negative scales round to tens, hundreds ...).
    Decimal rounded(int scale, RoundingMode mode) const;

    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    Decimal operator/(const Decimal& other) const;
    Decimal operator-() const { return negated(); }
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }

    // Numeric comparison: 1.50 == 1.5. Overflowed values compare equal only to each other.
    bool operator==(const Decimal& other) const;
    std::strong_ordering operator<=>(const Decimal& other) const;

private:
    // Requires: `mantissa` has no trailing zero digit (or is zero with exponent 0) and fits 38 digits.
    static Decimal fromParts(unsigned __int128 mantissa, int exponent, bool negative);
    static Decimal overflowed();

    unsigned __int128 mantissa_ = 0;
    int exponent_ = 0; // value = mantissa × 10^exponent
    bool negative_ = false;
    bool overflow_ = false;
};

} // namespace base
