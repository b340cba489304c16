#pragma once

#include <cstddef>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

namespace backup::detail {

// The largest text a backup may hold in one field, in bytes. Comments are the longest texts a
// user types; a field beyond this is damage or an attack, and refuses the backup.
inline constexpr std::size_t kMaxTextSize = 64 * 1024;

// Checks a backup store before anything of it is merged, and says what is wrong with it:
// - every text field holds at most kMaxTextSize bytes;
// - no two accounts share an accountId;
// - every income and expense has an amount and an account of the backup, every repeating
//   template its account, every transfer template both of its accounts;
// - each account's incomes, and its expenses, add up within the digits of base::Decimal.
// Reads one entity's rows at a time. Threads: any; works under the backup context's lock.
[[nodiscard]] base::Status checkBackup(data::Context& backup);

} // namespace backup::detail
