#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace base {

// The text shown for `english`: its entry in the table "Localizable.json" of the resources folder
// (a JSON object of English text -> shown text) when the table has one, else `english` itself.
// The table is read once per resources folder; a table that cannot be read is logged once and
// treated as empty. Any thread.
std::string L(std::string_view english);

// The text shown for `english` with `values` filled in, as filled() does:
//     base::L("Select Currency - %@", { account })
std::string L(std::string_view english, std::initializer_list<std::string_view> values);

// `text` with its placeholders filled in one pass: each "%@" takes the next of `values` in turn,
// and "%1" to "%9" take the value of that number, wherever a translation puts them. A value goes
// in as it is and is never searched for placeholders itself; a placeholder without a value stays
// as it is. Any thread.
std::string filled(std::string_view text, std::initializer_list<std::string_view> values);

} // namespace base
