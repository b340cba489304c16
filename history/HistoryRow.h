#pragma once

#include <memory>
#include <string>
#include <vector>

#include "history/HistoryHeaderData.h"
#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "store/PurseAppModel.h"

// One income or expense as a list on screen shows it: its values copied when the list was read,
// and the identity of its row, by which a later action (opening it, deleting it) finds that row
// again. A list of these never changes under the screen when the store changes, and a row that
// was deleted meanwhile is recognised as gone (isGone) instead of being shown or touched again.
// Plain value; any thread.
class HistoryRow {
public:
    enum class Kind { Income, Expense };

    // Copies the row's values. Requires: `row` is an Income or an Expense.
    static HistoryRow fromObject(const std::shared_ptr<data::Object>& row);

    Kind kind() const { return kind_; }
    bool isIncome() const { return kind_ == Kind::Income; }
    const std::string& category() const { return category_; }
    const base::Decimal& amount() const { return amount_; }
    base::Date date() const { return date_; }
    const std::string& comments() const { return comments_; }

    // Whether both name the same row of the store.
    bool isSameRow(const HistoryRow& other) const { return object_ == other.object_; }
    // Whether the row was deleted since it was read.
    bool isGone() const;
    // The live row, for the store's operations on it; it may have been deleted since.
    const std::shared_ptr<data::Object>& object() const { return object_; }

private:
    Kind kind_ = Kind::Expense;
    std::string category_;
    base::Decimal amount_;
    base::Date date_;
    std::string comments_;
    std::shared_ptr<data::Object> object_;
};

// One period of History as one answer: its rows, newest first, and the header that belongs to
// exactly those rows.
struct HistoryListing {
    std::vector<HistoryRow> rows;
    HistoryHeaderData header;
};

// Copies of the rows' values, in the same order.
std::vector<HistoryRow> historyRowsFrom(const std::vector<std::shared_ptr<data::Object>>& rows);
