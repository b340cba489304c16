#include "reports/detail/ReportScreenParts.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "interface/DeviceInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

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

std::shared_ptr<ui::TableViewCell> makeValueCell(const std::string& identifier)
{
    const auto current = theme();
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, identifier);
    cell->textLabel().setTextColor(current->fg_color_set_.text_font_color_);
    cell->textLabel().setHighlightedTextColor(current->fg_color_set_.text_font_color_);
    cell->textLabel().setFont(ui::Font::named("Avenir-Medium", 16));
    cell->detailTextLabel().setTextColor(current->fg_color_set_.detail_text_font_color_);
    cell->detailTextLabel().setHighlightedTextColor(current->fg_color_set_.text_font_color_);
    cell->detailTextLabel().setFont(ui::Font::named("Avenir-Book", 16));
    return cell;
}

} // namespace reports::detail
