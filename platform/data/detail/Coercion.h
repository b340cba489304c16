#pragma once

#include <optional>

#include "platform/data/Model.h"
#include "platform/data/Value.h"

namespace data::detail {

class Statement;

// The value in the attribute's own type, for storing: integers, doubles, booleans and decimals
// convert to each other (a double or decimal becomes an integer only when it is whole), texts
// stay texts, dates stay dates. Null stays null. std::nullopt when it does not convert.
std::optional<Value> toAttributeValue(const Value& value, AttributeType type);
// Whether the value is in the attribute's own type already (toAttributeValue would give it back
// as it is): null, or a text for a text attribute, a decimal for a decimal one, and so on.
bool isAttributeValue(const Value& value, AttributeType type);

// A predicate constant made comparable with a column of the attribute's type: numbers stay
// numbers for integer and double columns, become decimals for decimal columns, dates (or
// seconds) for date columns. std::nullopt when the two can never be compared.
std::optional<Value> toComparable(const Value& value, AttributeType type);

// A number (integer, double, boolean or decimal) as a decimal; std::nullopt for other values.
std::optional<base::Decimal> decimalOf(const Value& value);

// Reads one column written in the attribute's storage form. A date column holding something
// that is not a number (a text such as "yesterday") reads as a date of NaN seconds, never as 1970.
Value readColumn(const Statement& statement, int column, AttributeType type);

} // namespace data::detail
