#include "entry/screens/forms/EntryFormRows.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include "entry/TransactionDraft.h"
#include "interface/AppThemeConfig.h"
#include "interface/Constants.h"
#include "interface/FailureText.h"
#include "interface/MessageAlert.h"
#include "interface/TextContrast.h"
#include "interface/ThemedTableViewCell.h"
#include "store/RepetitionEnd.h"
#include "store/VXDateTimeUtils.h"

namespace entryform {

namespace {

    constexpr double kAnchorX = 20;
    constexpr double kAnchorDrop = 50;

} // namespace

std::vector<Row> rowsFor(bool isRepeat)
{
    std::vector<Row> rows { Row::Amount, Row::Category, Row::Date, Row::Recurring };
    if (isRepeat)
        rows.push_back(Row::RecurringUntil);
    rows.push_back(Row::Notification);
    rows.push_back(Row::Comments);
    return rows;
}

std::optional<Row> rowAt(bool isRepeat, int index)
{
    auto rows = rowsFor(isRepeat);
    if (index < 0 || index >= int(rows.size()))
        return std::nullopt;
    return rows[std::size_t(index)];
}

std::optional<int> indexOf(bool isRepeat, Row row)
{
    auto rows = rowsFor(isRepeat);
    auto found = std::find(rows.begin(), rows.end(), row);
    if (found == rows.end())
        return std::nullopt;
    return int(found - rows.begin());
}

namespace {

    struct RowNames {
        const char* title;
        const char* icon;
    };

    RowNames namesOf(Row row)
    {
        switch (row) {
        case Row::Amount:
            return { "Amount", "ie_amount" };
        case Row::Category:
            return { "Category", "ie_category" };
        case Row::Date:
            return { "Date", "ie_date" };
        case Row::Recurring:
            return { "Recurring", "ie_recurring" };
        case Row::RecurringUntil:
            return { "Recurring Until", "ie_recurring_until" };
        case Row::Notification:
            return { "Notification", "ie_notification" };
        case Row::Comments:
            return { "Comments", "ie_notes" };
        }
        return { "", "" };
    }

} // namespace

const char* titleOf(Row row)
{
    return namesOf(row).title;
}

const char* iconOf(Row row)
{
    return namesOf(row).icon;
}

std::string identifierOf(const std::string& prefix, Row row)
{
    std::string title = titleOf(row);
    title.erase(std::remove(title.begin(), title.end(), ' '), title.end());
    return prefix + "." + title;
}

std::shared_ptr<ui::TableViewCell> makeCell(
    ui::TableView& tableView, const std::string& prefix, Row row, const std::string& detail)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto cell = ThemedTableViewCell::dequeue(tableView, "cellIdentifier", ui::TableViewCellStyle::Value1,
        [](ui::TableViewCell& made) { made.detailTextLabel().setFont(ui::Font::named("Avenir-Medium", 16)); });
    cell->textLabel().setText(base::L(titleOf(row)));
    if (row == Row::Category)
        cell->detailTextLabel().setTextColor(theme->fg_color_set_.theme_font_color_);
    cell->detailTextLabel().setText(detail);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setTintColor(theme->fg_color_set_.theme_font_color_);
    if (auto image = ui::Image::named(iconOf(row)))
        cell->imageView().setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    cell->imageView().setTintColor(theme->fg_color_set_.theme_font_color_);
    cell->setAccessibilityIdentifier(identifierOf(prefix, row));
    return cell;
}

ui::Rect popupAnchor(const ui::Rect& rect, double bottomMargin)
{
    return { { kAnchorX, rect.origin.y + kAnchorDrop + bottomMargin }, rect.size };
}

ui::Rect popupAnchor(ui::TableView& tableView, int index, double bottomMargin)
{
    auto rect = tableView.rectForRowAtIndexPath({ 0, index });
    if (auto* parent = tableView.superview())
        rect = tableView.convertRect(rect, parent);
    return popupAnchor(rect, bottomMargin);
}

std::string dateText(base::Date date)
{
    return VXDateTimeUtils().stringFromDate(date);
}

double keyWindowBottomMargin()
{
    auto* window = Constants::keyWindow();
    return window ? window->safeAreaInsets().bottom : 0;
}

std::string amountRefusedMessage()
{
    return TransactionDraft::amountRefusedMessage();
}

bool hasCategory(const std::string& category)
{
    return TransactionDraft::hasCategory(category);
}

std::string categoryMissingMessage()
{
    return TransactionDraft::categoryMissingMessage();
}

base::NumberFormatter formFormatter(const base::NumberFormatter* formatter)
{
    return formatter ? *formatter : base::NumberFormatter(base::NumberStyle::Currency);
}

void showMessage(const std::string& message)
{
    MessageAlert::show("", message);
}

void showFailure(FailureText::Operation operation, const base::Status& failure)
{
    MessageAlert::show("", FailureText::of(operation, failure));
}

void showReminderNotMade(const base::Status& reminder)
{
    base::trace("Reminder not made: " + reminder.message());
    MessageAlert::show(base::L("Reminder Not Added"), FailureText::of(FailureText::Operation::AddReminder, reminder));
}

std::string endDateWarningMessage()
{
    return RepetitionEnd::beforeStartMessage();
}

void showEndDateWarning()
{
    MessageAlert::show(base::L("Warning"), endDateWarningMessage());
}

} // namespace entryform
