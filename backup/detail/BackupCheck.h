#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

namespace backup::detail {

// The largest text a backup may hold in one field, in bytes. Comments are the longest texts a
// user types; a field beyond this is damage or an attack, and refuses the backup.
inline constexpr std::size_t kMaxTextSize = 64 * 1024;

// Why a backup is refused for a value of `bytes` bytes in the column `column` of `table`, larger
// than kMaxTextSize: "the backup's Expense.comments holds ... bytes, more than the ...".
std::string oversizedText(std::string_view table, std::string_view column, std::uint64_t bytes);

// Checks all the rows of one table of a backup store, and says what is wrong with them:
// - every text field holds at most kMaxTextSize bytes;
// - no two accounts share an accountId;
// - every income and expense has an amount and an account of the backup, every repeating
//   template its account, every transfer template both of its accounts;
// - each account's incomes, and its expenses, add up within the digits of base::Decimal.
// Requires: the caller holds the backup's accounts while rows that link to them are checked, so
// that the links are answered from memory. Threads: any; call under the backup context's lock.
[[nodiscard]] base::Status checkRows(
    const data::Entity& entity, const std::vector<std::shared_ptr<data::Object>>& rows);

} // namespace backup::detail
