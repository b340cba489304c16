#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/NumberFormatter.h"
#include "platform/base/Status.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include "interface/FailureText.h"
#include "store/PurseAppModel.h"

namespace ui {
class Button;
class TableView;
class TableViewCell;
class View;
}

// The rows every transaction form shows, in this order: Amount, Category, Date, Recurring,
// Recurring Until (only while repeating), Notification, Comments. The helpers here give a form
// its row list, the titles and icons, the themed cell, and the anchor rectangle of a popup
// opened from a row. Main thread.
namespace entryform {

enum class Row { Amount, Category, Date, Recurring, RecurringUntil, Notification, Comments };

// The rows shown: six, or seven with Recurring Until while repeating.
std::vector<Row> rowsFor(bool isRepeat);
// The row at `index` of that list; nothing beyond it.
std::optional<Row> rowAt(bool isRepeat, int index);
// The index of `row` in that list; nothing when it is not shown.
std::optional<int> indexOf(bool isRepeat, Row row);

// The English title ("Amount" ...), the name of its icon image ("ie_amount" ...) and the
// accessibility identifier of the row's cell ("<prefix>.Amount" ...).
const char* titleOf(Row row);
const char* iconOf(Row row);
std::string identifierOf(const std::string& prefix, Row row);

// The form's themed "cellIdentifier" cell for the row: title localised, the icon as a template
// tinted with the theme's accent, a disclosure indicator, `detail` on the right (in the accent
// colour for the category row).
std::shared_ptr<ui::TableViewCell> makeCell(
    ui::TableView& tableView, const std::string& prefix, Row row, const std::string& detail);

// The rectangle a popup opened from a row or the account button is anchored at: `rect` (the row's
// or the button's rectangle in the form) moved to x = 20 and down by 50 + `bottomMargin`.
ui::Rect popupAnchor(const ui::Rect& rect, double bottomMargin = 0);
// The same for the row at `index` of the form's table, in the table's superview.
ui::Rect popupAnchor(ui::TableView& tableView, int index, double bottomMargin);

// "dd-MMM-yyyy" of the date, as the Date and Recurring Until rows show it.
std::string dateText(base::Date date);

// The bottom safe-area inset of the key window; 0 without one.
double keyWindowBottomMargin();

// The message shown when Done meets an amount that is not above zero.
std::string amountRefusedMessage();

// Is a category chosen: a name that is not empty or blank. With every category deleted there is
// none to choose, and a transaction is not stored without one.
bool hasCategory(const std::string& category);
// The message shown when Done meets no category: it points to the category list, where one is made.
std::string categoryMissingMessage();

// The formatter an entry form writes its Amount row and types its amount with: `formatter`, or,
// while the form has none, a currency formatter of the device's locale (the amount popup's own).
base::NumberFormatter formFormatter(const base::NumberFormatter* formatter);

// Shows a one-button alert with an empty title.
void showMessage(const std::string& message);
// Shows a one-button alert that tells the user that `operation` failed, in the words of the
// failure's kind (FailureText); the failure's message is for the log.
void showFailure(FailureText::Operation operation, const base::Status& failure);
// Says that a transaction was saved but the calendar did not take its reminder.
void showReminderNotMade(const base::Status& reminder);
// The "Warning" alert of a repeat end before the start date (RepetitionEnd).
std::string endDateWarningMessage();
void showEndDateWarning();

} // namespace entryform
