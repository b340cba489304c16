#include "history/DashboardAccountDate.h"

void DashboardAccountDate::encode(base::ArchiveWriter& writer) const
{
    writer.encode("kDate", base::Value(date_));
    writer.encode("kAccountID", base::Value(accountID_));
    writer.encode("kFilterType", base::Value(static_cast<std::int64_t>(filterType_)));
}

std::optional<DashboardAccountDate> DashboardAccountDate::decode(const base::ArchiveReader& reader)
{
    DashboardAccountDate record;
    record.date_ = reader.decodeDate("kDate").value_or(base::Date());
    record.accountID_ = reader.decodeText("kAccountID").value_or("");
    record.filterType_ = static_cast<int>(reader.decodeInteger("kFilterType").value_or(1));
    return record;
}
