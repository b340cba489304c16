#include "history/HistoryRow.h"

#include <cassert>

HistoryRow HistoryRow::fromObject(const std::shared_ptr<data::Object>& row)
{
    assert(row && (row->entityName() == "Income" || row->entityName() == "Expense"));
    HistoryRow copy;
    copy.kind_ = row->entityName() == "Income" ? Kind::Income : Kind::Expense;
    copy.category_ = row->text("category");
    copy.amount_ = row->decimal("amount");
    copy.date_ = row->date("date");
    copy.comments_ = row->text("comments");
    copy.object_ = row;
    return copy;
}

bool HistoryRow::isGone() const
{
    return !object_ || object_->isDeleted() || !object_->context();
}

std::vector<HistoryRow> historyRowsFrom(const std::vector<std::shared_ptr<data::Object>>& rows)
{
    std::vector<HistoryRow> copies;
    copies.reserve(rows.size());
    for (const auto& row : rows)
        copies.push_back(HistoryRow::fromObject(row));
    return copies;
}
