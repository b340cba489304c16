#include "recurring/screens/RecurringEditSupport.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/DeleteTableViewCell.h"
#include "interface/FailureText.h"
#include "interface/MessageAlert.h"
#include "interface/ThemedTableViewCell.h"
#include "recurring/screens/RecurringScreenStyle.h"

std::optional<base::Decimal> RecurringEditSupport::positiveAmount(const std::string& text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.back() == '.')
        digits.remove_suffix(1);
    auto amount = base::Decimal::fromString(digits);
    if (!amount || !(*amount > base::Decimal()))
        return std::nullopt;
    return amount;
}

std::shared_ptr<ui::TableViewCell> RecurringEditSupport::fieldCell(
    ui::TableView& tableView, const std::string& title, const std::string& value, Accent accent, Opens opens)
{
    auto cell = ThemedTableViewCell::dequeue(tableView, "Cell");
    cell->textLabel().setText(title);
    cell->detailTextLabel().setText(value);
    if (accent == Accent::Yes)
        cell->detailTextLabel().setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
    cell->setAccessoryView(opens == Opens::Picker ? RecurringScreenStyle::arrowView() : nullptr);
    cell->setSelectionStyle(
        opens == Opens::Picker ? ui::TableViewCellSelectionStyle::Default : ui::TableViewCellSelectionStyle::None);
    cell->setAccessibilityIdentifier("Row " + title);
    return cell;
}

std::shared_ptr<ui::TableViewCell> RecurringEditSupport::deleteCell(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    double width = tableView.rectForRowAtIndexPath(indexPath).size.width;
    auto cell = tableView.dequeueReusableCellWithIdentifier("kCell");
    if (!cell)
        cell = std::make_shared<DeleteTableViewCell>(
            ui::TableViewCellStyle::Default, "kCell", ui::Rect { { -2, 0 }, { width + 4, kRowHeight } });
    cell->setAccessibilityIdentifier("Row Delete");
    return cell;
}

void RecurringEditSupport::showInvalidAmount()
{
    MessageAlert::show(base::L("Warning"), base::L("Enter an amount greater than 0"));
}

void RecurringEditSupport::showNotSaved(const base::Status& failure, const std::string& words)
{
    base::log("A recurring item was not changed: " + failure.message());
    MessageAlert::show(
        base::L("Warning"), words.empty() ? FailureText::of(FailureText::Operation::SaveTemplate, failure) : words);
}

void RecurringEditSupport::confirmDelete(const std::string& title, std::function<void()> confirmed)
{
    ConfirmAlert::show({ .title = title,
        .message = base::L("Are you sure, you want to delete?"),
        .goAhead = base::L("Ok"),
        .confirmed = std::move(confirmed) });
}

void RecurringEditSupport::returnTo(ui::ViewController& screen)
{
    if (auto* navigation = screen.navigationController(); navigation && navigation->topViewController() != &screen)
        (void)navigation->popToViewController(&screen, true);
}
