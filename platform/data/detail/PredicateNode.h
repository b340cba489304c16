#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace data::detail {

// One side of a comparison: a key path ("account.accountId") or a constant (a literal or an
// argument, already substituted).
struct Operand {
    enum class Kind { KeyPath, Constant };
    Kind kind = Kind::Constant;
    std::string keyPath;
    Value constant;
};

enum class Comparison {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    In,
    BeginsWith,
    Contains,
    EndsWith
};

// The parsed form of a Predicate. Immutable once built.
struct PredicateNode {
    enum class Kind { And, Or, Not, Compare, True, False };
    Kind kind = Kind::True;
    std::vector<std::shared_ptr<const PredicateNode>> children; // And, Or: two or more; Not: one

    // Compare:
    Comparison comparison = Comparison::Equal;
    int options = 0; // kCaseInsensitive | kDiacriticInsensitive
    Operand left;
    Operand right;
};

// Compares two values as predicates do: numbers of any type (integer, double, boolean, decimal)
// by value, dates by time, texts by bytes, objects by identity. std::nullopt when the two cannot
// be ordered (different kinds, or a null); Equal and NotEqual treat null as equal to null only.
std::optional<int> compareValues(const Value& a, const Value& b);
bool valuesEqual(const Value& a, const Value& b);

// Evaluates a comparison on two resolved values.
bool evaluateComparison(Comparison comparison, int options, const Value& left, const Value& right);

} // namespace data::detail
