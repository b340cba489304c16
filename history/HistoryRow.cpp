#include "history/HistoryRow.h"

#include <cassert>

#include "store/RowStamps.h"

HistoryRow HistoryRow::fromObject(const std::shared_ptr<data::Object>& row)
{
    assert(row && (row->entityName() == "Income" || row->entityName() == "Expense"));
    HistoryRow copy;
    copy.kind_ = row->entityName() == "Income" ? Kind::Income : Kind::Expense;
    copy.category_ = row->text("category");
    copy.amount_ = row->decimal("amount");
    copy.date_ = row->date("date");
    copy.comments_ = row->text("comments");
    copy.key_ = row->id();
    copy.identity_ = row->text(RowStamps::kIdentityKey);
    copy.context_ = row->context();
    copy.object_ = row;
    return copy;
}

HistoryRow HistoryRow::fromValues(Kind kind, std::int64_t key, std::string identity,
    const std::shared_ptr<data::Context>& context, std::string category, base::Decimal amount, base::Date date,
    std::string comments)
{
    HistoryRow copy;
    copy.kind_ = kind;
    copy.category_ = std::move(category);
    copy.amount_ = std::move(amount);
    copy.date_ = date;
    copy.comments_ = std::move(comments);
    copy.key_ = key;
    copy.identity_ = std::move(identity);
    copy.context_ = context;
    return copy;
}

bool HistoryRow::isSameRow(const HistoryRow& other) const
{
    if (object_ && other.object_)
        return object_ == other.object_;
    return kind_ == other.kind_ && key_ == other.key_ && identity_ == other.identity_
        && !context_.owner_before(other.context_) && !other.context_.owner_before(context_);
}

std::shared_ptr<data::Object> HistoryRow::object() const
{
    if (object_)
        return object_;
    auto context = context_.lock();
    if (!context)
        return nullptr;
    auto row = context->existingObject(isIncome() ? "Income" : "Expense", key_);
    // The key of a row deleted since may have been given to a newer row.
    if (!row || row->text(RowStamps::kIdentityKey) != identity_)
        return nullptr;
    return row;
}

bool HistoryRow::isGone() const
{
    auto row = object();
    return !row || row->isDeleted() || !row->context();
}

std::vector<HistoryRow> historyRowsFrom(const std::vector<std::shared_ptr<data::Object>>& rows)
{
    std::vector<HistoryRow> copies;
    copies.reserve(rows.size());
    for (const auto& row : rows)
        copies.push_back(HistoryRow::fromObject(row));
    return copies;
}
