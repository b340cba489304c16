#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/data/Context.h"

#include "history/HistoryHeaderData.h"
#include "store/PurseAppModel.h"

// One income or expense as a list on screen shows it: its values copied when the list was read,
// and the identity of its row, by which a later action (opening it, deleting it) finds that row
// again. A list of these never changes under the screen when the store changes, and a row that
// was deleted meanwhile is recognised as gone (isGone) instead of being shown or touched again.
// A row read as values (a long list) holds no object: object() finds it by its key when an
// action needs it. Plain value; any thread.
class HistoryRow {
public:
    enum class Kind { Income, Expense };

    // Copies the row's values. Requires: `row` is an Income or an Expense.
    static HistoryRow fromObject(const std::shared_ptr<data::Object>& row);
    // A row of `context` known by its key and its identity (RowStamps::kIdentityKey), with the
    // values a list shows.
    static HistoryRow fromValues(Kind kind, std::int64_t key, std::string identity,
        const std::shared_ptr<data::Context>& context, std::string category, base::Decimal amount, base::Date date,
        std::string comments);

    Kind kind() const { return kind_; }
    bool isIncome() const { return kind_ == Kind::Income; }
    const std::string& category() const { return category_; }
    const base::Decimal& amount() const { return amount_; }
    base::Date date() const { return date_; }
    const std::string& comments() const { return comments_; }

    // Whether both name the same row of the store.
    bool isSameRow(const HistoryRow& other) const;
    // The row's own identity (RowStamps::kIdentityKey), with its kind: "expense <identity>".
    std::string identity() const { return (isIncome() ? "income " : "expense ") + identity_; }
    // Whether the row was deleted since it was read.
    bool isGone() const;
    // The live row, for the store's operations on it; it may have been deleted since (and is
    // nothing when that deletion was saved, or the store is gone).
    std::shared_ptr<data::Object> object() const;

private:
    Kind kind_ = Kind::Expense;
    std::string category_;
    base::Decimal amount_;
    base::Date date_;
    std::string comments_;
    std::int64_t key_ = 0; // the row's key in its table
    std::string identity_; // the row's own identity: a key freed by a deletion may come back
    std::weak_ptr<data::Context> context_;
    std::shared_ptr<data::Object> object_; // held when the row was read as an object
};

// One period of History as one answer: its rows, newest first, and the header that belongs to
// exactly those rows.
struct HistoryListing {
    std::vector<HistoryRow> rows;
    HistoryHeaderData header;
    // When the listing read again may show other rows with nothing saved meanwhile
    // (HistoryTable::changesAt); none when the period has no row after the moment it was read.
    std::optional<base::Date> changesAt;
};

// Copies of the rows' values, in the same order.
std::vector<HistoryRow> historyRowsFrom(const std::vector<std::shared_ptr<data::Object>>& rows);
