#include "reports/detail/ReportScreenParts.h"

#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"

namespace reports::detail {

std::shared_ptr<AppTheme> theme()
{
    return AppThemeConfig::instance().getTheme();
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
    return formatter ? formatter->stringFromNumber(amount) : amount.toString();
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

std::string fill(std::string pattern, const std::string& value)
{
    auto at = pattern.find("%@");
    if (at != std::string::npos)
        pattern.replace(at, 2, value);
    return pattern;
}

} // namespace reports::detail
