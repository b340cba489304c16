#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Decimal.h"
#include "platform/base/Locale.h"

// The arithmetic of the amount keypads, over exact decimals. Texts are canonical: "." is the
// point and nothing groups digits; only what is shown on screen is localised.
//
// evaluate() reads a small sum of our own grammar, never handing the text to a general evaluator:
//
//   sum     := product (("+" | "-") product)*
//   product := signed (("*" | "/") signed)*
//   signed  := ("+" | "-")* number
//   number  := digits ["." [digits]] | "." [digits]
//
// Spaces between tokens are skipped. A trailing operator is dropped ("7+" is 7) and a bare point
// reads as 0 ("5+." is 5). Stateless; any thread.
class CalcExpression {
public:
    // Amounts are typed with at most this many digits before the point, and no result is larger.
    static constexpr int kMaxIntegerDigits = 12;

    // The value of `text`, rounded half-even to 2 places. std::nullopt for a text it cannot read:
    // empty or nothing but operators, a character outside digits, ".", "+-*/" and space, two
    // points in one number, division by zero, or a result with more than kMaxIntegerDigits
    // integer digits (or past the decimal's range on the way).
    static std::optional<base::Decimal> evaluate(std::string_view text);

    // Why evaluate() reads no value from a text.
    enum class Refusal { Unreadable, DivisionByZero, TooLarge };
    // The reason evaluate(text) gives std::nullopt, or std::nullopt when it gives a value.
    static std::optional<Refusal> refusalOf(std::string_view text);
    // The words shown next to the amount for a refusal ("Cannot divide by 0").
    static std::string refusalMessage(Refusal refusal);

    // The value of a text that is one plain amount as typed: an optional "-", digits and at most
    // one point. "", "-", "-0" and "." read as 0; "12." reads 12. std::nullopt while the text holds
    // an operator after its start or anything else. Never gives a negative zero.
    static std::optional<base::Decimal> readAmount(std::string_view text);

    // The canonical text of a value: "15", "0.33", "-5"; zero is "0", never "-0".
    static std::string text(const base::Decimal& value);
    // The value with exactly two fraction digits: "-12.00", "2.50"; zero is "0.00".
    static std::string fixedTwoPlaces(const base::Decimal& value);

    // How many digits the value has before its point (0 for values below 1).
    static int integerDigits(const base::Decimal& value);

    // The decimal separator of `locale` ("." for en_US, "," for de_DE).
    static std::string decimalSeparator(const base::Locale& locale);
    // A canonical text as the user reads it: every "." becomes `separator`.
    static std::string localised(std::string_view text, std::string_view separator);

    // Whether `c` is one of the four operators.
    static bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
};
