#include "platform/data/detail/Coercion.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/data/detail/Connection.h"

namespace data::detail {

namespace {

    std::optional<std::int64_t> wholeNumber(double value)
    {
        if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > 9.0e18)
            return std::nullopt;
        return static_cast<std::int64_t>(value);
    }

    std::optional<double> doubleOf(const Value& value)
    {
        if (auto* real = value.real())
            return *real;
        if (auto* integer = value.integer())
            return static_cast<double>(*integer);
        if (auto* boolean = value.boolean())
            return *boolean ? 1.0 : 0.0;
        if (auto* decimal = value.decimal())
            return decimal->toDouble();
        return std::nullopt;
    }

    // A date column's seconds. A number is taken as it is, and so is a value that is wholly one
    // as text; anything else (a word such as "yesterday", "NaN", bytes) is damage and gives NaN,
    // a date that is no date, which readers of outside files refuse. SQLite would read it as 0,
    // the first of January 1970, a real-looking date that periods and totals would count.
    double secondsOf(const Statement& statement, int column)
    {
        if (statement.holdsNumber(column))
            return statement.real(column);
        const std::string_view text = statement.text(column);
        double seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (error == std::errc() && end == text.data() + text.size() && std::isfinite(seconds))
            return seconds;
        return std::numeric_limits<double>::quiet_NaN();
    }

} // namespace

std::optional<base::Decimal> decimalOf(const Value& value)
{
    if (auto* decimal = value.decimal())
        return *decimal;
    if (auto* integer = value.integer())
        return base::Decimal(*integer);
    if (auto* boolean = value.boolean())
        return base::Decimal(*boolean ? 1 : 0);
    if (auto* real = value.real())
        return base::Decimal::fromDouble(*real);
    return std::nullopt;
}

std::optional<Value> toAttributeValue(const Value& value, AttributeType type)
{
    if (value.isNull())
        return Value();
    switch (type) {
    case AttributeType::Text:
        if (value.text())
            return value;
        return std::nullopt;
    case AttributeType::Integer: {
        if (value.integer())
            return value;
        if (auto* boolean = value.boolean())
            return Value(std::int64_t(*boolean ? 1 : 0));
        if (auto* real = value.real()) {
            if (auto whole = wholeNumber(*real))
                return Value(*whole);
        }
        if (auto* decimal = value.decimal()) {
            if (auto whole = wholeNumber(decimal->toDouble()); whole && base::Decimal(*whole) == *decimal)
                return Value(*whole);
        }
        return std::nullopt;
    }
    case AttributeType::Decimal:
        if (auto decimal = decimalOf(value))
            return Value(*decimal);
        return std::nullopt;
    case AttributeType::Date:
        if (value.date())
            return value;
        return std::nullopt;
    case AttributeType::Boolean:
        if (value.boolean())
            return value;
        if (auto* integer = value.integer())
            return Value(*integer != 0);
        return std::nullopt;
    case AttributeType::Double:
        if (auto real = doubleOf(value))
            return Value(*real);
        return std::nullopt;
    case AttributeType::Binary:
        if (value.bytes())
            return value;
        return std::nullopt;
    }
    return std::nullopt;
}

bool isAttributeValue(const Value& value, AttributeType type)
{
    switch (type) {
    case AttributeType::Text:
        return value.isNull() || value.text();
    case AttributeType::Integer:
        return value.isNull() || value.integer();
    case AttributeType::Decimal:
        return value.isNull() || value.decimal();
    case AttributeType::Date:
        return value.isNull() || value.date();
    case AttributeType::Boolean:
        return value.isNull() || value.boolean();
    case AttributeType::Double:
        return value.isNull() || value.real();
    case AttributeType::Binary:
        return value.isNull() || value.bytes();
    }
    return false;
}

std::optional<Value> toComparable(const Value& value, AttributeType type)
{
    if (value.isNull())
        return Value();
    switch (type) {
    case AttributeType::Integer:
    case AttributeType::Boolean:
    case AttributeType::Double:
        if (value.integer() || value.real())
            return value;
        if (auto* boolean = value.boolean())
            return Value(std::int64_t(*boolean ? 1 : 0));
        if (auto* decimal = value.decimal())
            return Value(decimal->toDouble());
        return std::nullopt;
    case AttributeType::Decimal:
        if (auto* text = value.text()) {
            if (auto decimal = base::Decimal::fromString(*text))
                return Value(*decimal);
            return std::nullopt;
        }
        return toAttributeValue(value, type);
    case AttributeType::Date:
        if (value.date())
            return value;
        if (auto seconds = doubleOf(value); seconds && !value.decimal())
            return Value(base::Date(*seconds));
        return std::nullopt;
    case AttributeType::Text:
    case AttributeType::Binary:
        return toAttributeValue(value, type);
    }
    return std::nullopt;
}

Value readColumn(const Statement& statement, int column, AttributeType type)
{
    if (statement.isNull(column))
        return Value();
    switch (type) {
    case AttributeType::Text:
        return Value(std::string(statement.text(column)));
    case AttributeType::Integer:
        return Value(statement.integer(column));
    case AttributeType::Decimal:
        if (auto decimal = base::Decimal::fromString(statement.text(column)))
            return Value(*decimal);
        return Value();
    case AttributeType::Date:
        return Value(base::Date(secondsOf(statement, column)));
    case AttributeType::Boolean:
        return Value(statement.integer(column) != 0);
    case AttributeType::Double:
        return Value(statement.real(column));
    case AttributeType::Binary:
        return Value(statement.bytes(column));
    }
    return Value();
}

} // namespace data::detail
