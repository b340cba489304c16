#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "store/PurseAppModel.h"

namespace backup::detail {

// The largest text a backup may hold in one field, in bytes: the store's own bound. A field
// beyond it is damage or an attack, and refuses the backup.
inline constexpr std::size_t kMaxTextSize = PurseAppModel::kMaxTextBytes;

// The most rows a backup may hold in one of the tables that stay small in use (accounts,
// templates, categories, their counters, the account order), which the merge holds whole; the
// incomes and expenses, which grow, are merged a batch at a time and have no such bound.
inline constexpr std::size_t kMaxRowsOfSmallTable = 10'000;

// Why a backup is refused for holding `rows` rows in `table`, more than kMaxRowsOfSmallTable.
std::string tooManyRows(std::string_view table, std::uint64_t rows);

// Why a backup is refused for a value of `bytes` bytes in the column `column` of `table`, larger
// than kMaxTextSize: "the backup's Expense.comments holds ... bytes, more than the ...".
std::string oversizedText(std::string_view table, std::string_view column, std::uint64_t bytes);

// A backup refused for what its rows hold (`reason`): "the backup is damaged: <reason>", of the
// kind Damaged whatever the kind of `reason`, so that the user is told the backup is damaged.
[[nodiscard]] base::Status damagedBackup(const base::Status& reason);

// Checks all the rows of one table of a backup store other than the incomes and expenses (see
// TransactionRowsCheck), and says what is wrong with them:
// - every text field holds at most kMaxTextSize bytes;
// - every date is a number (not a text such as "yesterday") and falls in the years 1900 to 2200;
// - no two accounts share an accountId;
// - every repeating template has its account, every transfer template both of its accounts, and
//   an amount.
// Requires: the caller holds the backup's accounts while rows that link to them are checked, so
// that the links are answered from memory. Threads: any; call under the backup context's lock.
[[nodiscard]] base::Status checkRows(
    const data::Entity& entity, const std::vector<std::shared_ptr<data::Object>>& rows);

// Checks the incomes, or the expenses, of a backup store a batch of rows at a time, so that the
// whole table is never held: every text field within kMaxTextSize bytes, every date in the
// years 1900 to 2200, every row with a date, an amount and an account of the backup, and each
// account's rows adding up within the digits of base::Decimal. Threads: one at a time.
class TransactionRowsCheck {
public:
    // `accountNames`: the backup's accounts, by row key.
    TransactionRowsCheck(const data::Entity& entity, std::unordered_map<std::int64_t, std::string> accountNames);

    // The table's next rows, fetched with every attribute and "account" (the row key) as columns.
    [[nodiscard]] base::Status check(const data::ValueRows& rows);

private:
    const data::Entity& entity_;
    const std::unordered_map<std::int64_t, std::string> accountNames_;
    std::unordered_map<std::int64_t, base::Decimal> totals_; // by account key
};

// The tables of a backup held whole, and checked by checkRows(), in the order they are read:
// every table but the incomes and expenses.
inline constexpr const char* kTablesHeldWhole[]
    = { "Account", "RecurringTransactions", "RecurringAccountTransfer", "ExpenseCategory", "IncomeCategory",
          "FrequentExpenseCategoryRecord", "FrequentIncomeCategoryRecord", "AccountOrderRecord", "UserDetails" };

// All the rows of one of kTablesHeldWhole, read after the table was found within
// kMaxRowsOfSmallTable rows and checked by checkRows(); nothing, with `error` saying why (a
// damaged backup: "the backup is damaged: ..."), otherwise. Requires: the accounts of the backup
// are held by the caller while a table that links to them is read (see checkRows()). Under the
// backup context's lock.
[[nodiscard]] std::vector<std::shared_ptr<data::Object>> fetchCheckedRows(
    data::Context& backup, const char* entity, base::Status& error);

// The columns in which a TransactionRowsCheck reads the rows of the incomes or expenses: every
// attribute, then "account" and "recurring" (the row keys).
std::vector<data::FetchProperty> transactionColumns(const data::Entity& entity);

// Checks a backup's store file before it is opened, as a restore does first: a sound store of our
// schema (data::Store::checkFile) with no value larger than kMaxTextSize. Any thread.
[[nodiscard]] base::Status checkBackupFile(const std::filesystem::path& path, const data::Model& model);

// Checks every row of a backup's opened store by the rules a restore applies as it merges (the
// tables held whole, then the incomes and expenses a batch at a time): so that a backup about to
// be written is one a restore takes. Under the context's lock, or from one thread.
[[nodiscard]] base::Status checkBackupRows(data::Context& backup);

} // namespace backup::detail
