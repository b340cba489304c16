#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Status.h"
#include "platform/data/Value.h"

namespace data {

namespace detail {
    struct PredicateNode;
}

class Object;

// A filter parsed from a format text, with `%@` standing for the arguments in order:
//
//     auto predicate = data::Predicate::format("date >= %@ and date < %@ and account = %@",
//                                              {start, end, account});
//     request->setPredicate(predicate);            // runs as SQL, every value a bound parameter
//     if (predicate.evaluate(*template_)) ...       // or in memory, on an object or a Dictionary
//
// The grammar: comparisons `==` `=` `!=` `<>` `<` `<=` `>` `>=`, `IN`, `BEGINSWITH`, `CONTAINS`,
// `ENDSWITH`, each optionally followed by `[c]` (ignore case), `[d]` (ignore diacritics) or
// `[cd]`; `AND` `OR` `NOT` (any letter case) and `&&` `||` `!`; parentheses; key paths through
// to-one relationships (`account.accountId`); literals: numbers, quoted texts ('x' or "x"),
// `YES` `NO` `TRUE` `FALSE`, `nil`/`NULL`, `{...}` lists, `TRUEPREDICATE`, `FALSEPREDICATE`.
// An argument is always a value, never part of the text: "x' OR 1=1 --" matches only itself.
//
// A format that does not parse, or whose `%@` count differs from the arguments, gives an
// invalid predicate: status() says why, a fetch with it fails with that message, evaluate()
// answers false. A cheap value type (the parsed tree is shared and immutable); any thread.
class Predicate {
public:
    static Predicate format(std::string_view format, Array arguments = {});

    bool isValid() const { return root_ != nullptr; }
    base::Status status() const; // ok, or why the format was refused
    const std::string& formatText() const { return format_; }

    // In-memory evaluation. Key paths read the object's attributes and to-one relationships
    // (requires: called outside any lock of another context), or the dictionary's keys.
    bool evaluate(const Object& object) const;
    bool evaluate(const Dictionary& record) const;
    bool evaluate(const std::function<Value(std::string_view keyPath)>& valueForKeyPath) const;

    // For the store's SQL compiler; nullptr when invalid.
    const detail::PredicateNode* root() const { return root_.get(); }

private:
    std::string format_;
    std::string error_;
    std::shared_ptr<const detail::PredicateNode> root_;
};

} // namespace data
