#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Decimal.h"
#include "platform/base/Status.h"

namespace ui {
struct IndexPath;
class TableView;
class TableViewCell;
class ViewController;
}

// What the two recurring editors share: their rows, the check of a typed amount and the alerts
// that tell the user an answer was not stored. Main thread.
class RecurringEditSupport {
public:
    static constexpr double kRowHeight = 50;

    // The amount in a typed text ("12.5", "12."): only a number greater than 0.
    static std::optional<base::Decimal> positiveAmount(const std::string& text);

    // A field row: the title, the value (in the accent colour when asked) and the arrow unless
    // the row opens nothing.
    enum class Accent { No, Yes };
    enum class Opens { Picker, Nothing };
    static std::shared_ptr<ui::TableViewCell> fieldCell(
        ui::TableView& tableView, const std::string& title, const std::string& value, Accent accent, Opens opens);
    // The red "Delete" row, as wide as the table makes the row at `indexPath`.
    static std::shared_ptr<ui::TableViewCell> deleteCell(ui::TableView& tableView, const ui::IndexPath& indexPath);

    // "Enter an amount greater than 0" with Ok.
    static void showInvalidAmount();
    // Says the change could not be saved, in the words of the failure's kind (FailureText), or in
    // `words` when given.
    static void showNotSaved(const base::Status& failure, const std::string& words = {});
    // "Are you sure, you want to delete?" with Ok (runs `confirmed`) and Cancel.
    static void confirmDelete(const std::string& title, std::function<void()> confirmed);
    // Pops the navigation stack back to `screen`, animated.
    static void returnTo(ui::ViewController& screen);
};
