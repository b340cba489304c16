#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Dispatch.h"
#include "platform/base/NumberFormatter.h"
#include "platform/base/Status.h"
#include "platform/ui/Color.h"
#include "platform/ui/TableView.h"

#include "history/HistoryController.h"
#include "history/HistoryRow.h"

namespace ui {
class View;
}
class HistorySwipeTableViewCell;
class HistoryViewControllerObserver;

// What History and the recent lists share about their transaction rows: the icon tiles' colours,
// the row set-up with its left swipe, the view behind a swiped row, the delete question, the
// deletion itself and taking a deleted row off the screen. Main thread.
namespace transactionrows {

inline constexpr double kEstimatedRowHeight = 140;
// How long a deleted row takes to slide out, after which the list is loaded again.
inline constexpr double kLoadAgainAfterDeletionSeconds = 0.5;

// Red, yellow, violet and blue at 0.15, for row r at r mod 4.
std::array<ui::Color, 4> iconColors();

// The view shown behind a row being swiped: the image over the text, white.
std::shared_ptr<ui::View> getSwipeView(const std::string& text, const char* image);

// Fills the cell for `row` at `index`: formatter, colours, tags, observer, values, and the left
// swipe past the first trigger, which calls `swiped`.
void configure(HistorySwipeTableViewCell& cell, const HistoryRow& row, int index,
    const std::array<ui::Color, 4>& colors, const std::shared_ptr<base::NumberFormatter>& formatter,
    std::weak_ptr<HistoryViewControllerObserver> observer, std::function<void()> swiped);

// Asks "Do you want to delete the transaction"; Ok runs `confirmed`, Cancel `cancelled`. For one
// side of a transfer (`otherAccount`: the name of the account of its other side) it says so and
// asks whether to delete both sides; "Delete Both Sides" runs `confirmed`.
void askToDelete(std::function<void()> confirmed, std::function<void()> cancelled,
    const std::optional<std::string>& otherAccount = std::nullopt);

// The name of the account of the row's other side when the row is one side of a transfer.
std::optional<std::string> transferOtherAccountName(const HistoryRow& row);

// Asks as above about `row`: the answer that deletes has `screen` delete it (its
// deleteRecordFromTableView, which deletes a transfer's both sides), Cancel reloads the screen's
// `table`, which closes a swiped row. Neither does anything once the screen is gone.
template <typename Screen>
void askToDelete(
    const std::shared_ptr<Screen>& screen, const HistoryRow& row, std::shared_ptr<ui::TableView> Screen::*table)
{
    std::weak_ptr<Screen> weak = screen;
    askToDelete(
        [weak, row] {
            if (auto owner = weak.lock())
                owner->deleteRecordFromTableView(row);
        },
        [weak, table] {
            if (auto owner = weak.lock())
                ((*owner).*table)->reloadData();
        },
        transferOtherAccountName(row));
}

// Says that a deletion failed, in the words of the failure's kind (FailureText), in a one-button
// alert; the failure's message goes to the log.
void tellDeletionFailed(const base::Status& failure);

// Has the store delete `row` in the background. When its save fails, the deletion is rolled back:
// the alert says why and `screen` loads its list again (`reload`), which shows the row again. Only
// the alert once the screen is gone.
template <typename Screen>
void deleteFromStore(const std::shared_ptr<Screen>& screen, const HistoryRow& row, void (Screen::*reload)())
{
    std::weak_ptr<Screen> weak = screen;
    HistoryController().deleteRow(row, [weak, reload](const base::Status& status) {
        if (status.isOk())
            return;
        base::Dispatch::main().async([weak, reload, status] {
            tellDeletionFailed(status);
            if (auto owner = weak.lock())
                ((*owner).*reload)();
        });
    });
}

// Removes the row with the same identity as `row` from `rows`; answers where it was, if it was there.
std::optional<int> removeRow(std::vector<HistoryRow>& rows, const HistoryRow& row);

// Slides the row at `index` of the table's only section out to the left.
void deleteTableRow(ui::TableView& table, int index);

// Has `screen` load its list again (its loadTableView) once a deleted row has slid out; nothing
// once the screen is gone.
template <typename Screen> void loadAgainAfterDeletion(const std::shared_ptr<Screen>& screen)
{
    std::weak_ptr<Screen> weak = screen;
    base::Dispatch::after(kLoadAgainAfterDeletionSeconds, [weak] {
        if (auto owner = weak.lock())
            owner->loadTableView();
    });
}

} // namespace transactionrows
