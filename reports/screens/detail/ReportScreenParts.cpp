#include "reports/screens/detail/ReportScreenParts.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "interface/DeviceInfo.h"

namespace reports::detail {

std::shared_ptr<AppTheme> theme()
{
    return AppThemeConfig::instance().getTheme();
}

bool isPad()
{
    return DeviceInfo::getDeviceType() == "iPad";
}

std::shared_ptr<AccountRecord> defaultAccount(const std::weak_ptr<AppFrame>& root)
{
    auto frame = root.lock();
    return frame ? frame->defaultAccount() : nullptr;
}

std::string amountText(const std::weak_ptr<AppFrame>& root, const base::Decimal& amount)
{
    auto frame = root.lock();
    auto formatter = frame ? frame->amountFormatter() : nullptr;
    return AmountFormatter::amountText(formatter.get(), amount);
}

ReportPeriodKind periodKind(int segment, ReportPeriodKind yearKind)
{
    switch (segment) {
    case 0:
        return ReportPeriodKind::Day;
    case 1:
        return ReportPeriodKind::Week;
    case 2:
        return ReportPeriodKind::Month;
    default:
        return yearKind;
    }
}

base::Date& dateOfSegment(int segment, base::Date& day, base::Date& week, base::Date& month, base::Date& year)
{
    switch (segment) {
    case 0:
        return day;
    case 1:
        return week;
    case 2:
        return month;
    default:
        return year;
    }
}

} // namespace reports::detail
