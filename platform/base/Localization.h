#pragma once

#include <string>
#include <string_view>

namespace base {

// The text shown for `english`: its entry in the table "Localizable.json" of the resources folder
// (a JSON object of English text -> shown text) when the table has one, else `english` itself.
// The table is read once per resources folder; a table that cannot be read is logged once and
// treated as empty. Any thread.
std::string L(std::string_view english);

} // namespace base
