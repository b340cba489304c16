#include "widget/TodayExpenseData.h"

#include "platform/base/Calendar.h"
#include "platform/base/DateFormatter.h"

void TodayExpenseData::encode(base::ArchiveWriter& writer) const
{
    writer.encode("AccountDetails", ad_);
    writer.encode("DailyExpenseDataArray", dailyExpenseData_);
}

std::optional<TodayExpenseData> TodayExpenseData::decode(const base::ArchiveReader& reader)
{
    auto details = reader.decodeRecord<AccountDetails>("AccountDetails");
    if (!details)
        return std::nullopt;
    TodayExpenseData data;
    data.ad_ = std::move(*details);
    data.dailyExpenseData_
        = reader.decodeArray<DailyExpenseData>("DailyExpenseDataArray").value_or(std::vector<DailyExpenseData> {});
    return data;
}

std::string TodayExpenseData::getDateStringForDate(base::Date date)
{
    // The day keys are a file format shared with the widget: Western digits whatever the locale.
    base::DateFormatter formatter("dd/MM/yyyy");
    formatter.setLocale(base::Locale("en_US_POSIX"));
    return formatter.stringFromDate(date);
}

base::Date TodayExpenseData::addDays(int days, base::Date date)
{
    return base::Calendar::current().addingDays(days, date);
}
