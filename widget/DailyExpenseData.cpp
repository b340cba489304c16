#include "widget/DailyExpenseData.h"

void DailyExpenseData::encode(base::ArchiveWriter& writer) const
{
    writer.encode("categoryName", category_);
    writer.encode("amount", amount_);
    writer.encode("date", date_);
    writer.encode("isExpense", isExpense_);
}

std::optional<DailyExpenseData> DailyExpenseData::decode(const base::ArchiveReader& reader)
{
    DailyExpenseData data;
    data.category_ = reader.decodeText("categoryName").value_or("");
    data.amount_ = reader.decodeText("amount").value_or("");
    auto date = reader.decodeDate("date");
    if (!date)
        return std::nullopt;
    data.date_ = *date;
    data.isExpense_ = reader.decodeBool("isExpense").value_or(false);
    return data;
}
