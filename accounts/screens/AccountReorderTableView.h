#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/IndexPath.h"

#include "accounts/screens/AccountListTableView.h"

namespace ui {
class DisplayLink;
class GestureRecognizer;
class ImageView;
class LongPressGestureRecognizer;
}

// The reorder list of the Accounts screen: the accounts in the user's order as simple rows that
// the user rearranges by pressing a row (0.2 s) and dragging it. A floating snapshot of the row
// follows the finger, the list scrolls by itself near its top and bottom edges, and each time
// the finger passes a row the dragged account moves there: in the list, in the table and in the
// order store (AccountReordering's move: the account leaves its place and is inserted at the new
// one, the order renumbered). The moves are saved on a worker, so that the drag never waits for
// the disk, one at a time in the order they are made, so quick successive drags never reach the
// store out of order.
// Main thread; made with std::make_shared, then setup().
class AccountReorderTableView : public AccountListTableView {
public:
    explicit AccountReorderTableView(const ui::Rect& frame = {});

    void setup(std::weak_ptr<AppFrame> root);
    // Fetches the accounts in the user's order again and reloads.
    void loadAccountOrder();

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void longPressGestureRecognized(ui::GestureRecognizer& recognizer);
    // The row under a point of the table; below the last row, the last row.
    std::optional<ui::IndexPath> getCellIndexPathWithPoint(ui::Point point) const;
    // The auto-scroll rate for a touch at `point` (negative up, positive down, 0 in the middle).
    double calculateScroll(ui::Point point) const;
    // Moves the account of row `from` to row `to` in the list and the table at once, and in the
    // store after the moves made before it; answers the account's new row.
    ui::IndexPath moveAccount(int from, int to);

    const std::vector<std::shared_ptr<AccountRecord>>& accountOrderList_() const { return accounts_; }
    bool isDragging() const { return snapshot_ != nullptr; }

private:
    // The moves made and not yet saved (each an account and the account whose place it takes),
    // and whether one is being saved. Shared with the worker's answer, which may come after the
    // list has gone. Main thread only.
    struct Moves {
        std::deque<std::pair<std::string, std::string>> waiting;
        bool saving = false;
    };
    // Saves the first waiting move on a worker, unless one is being saved; its answer starts the
    // next.
    static void saveNextMove(const std::shared_ptr<Moves>& moves);

    void scrollTableWithCell();
    void createSnapshotForCellAtIndexPath(const ui::IndexPath& indexPath, ui::Point point);
    void updateSnapshotWithPosition(ui::Point point);
    void deleteSnapshotForRowAtIndexPath(const std::optional<ui::IndexPath>& indexPath);
    void followFinger(ui::Point point);

    std::shared_ptr<ui::LongPressGestureRecognizer> reorderGestureRecognizer_;
    // While a press lasts: the display link of the auto-scroll, its rate, the last touch, the
    // floating row and the row the dragged account occupies now.
    std::shared_ptr<ui::DisplayLink> scrollDisplayLink_;
    double scrollRate_ = 0;
    ui::Point lastTouch_;
    std::shared_ptr<ui::ImageView> snapshot_;
    std::optional<ui::IndexPath> sourceIndexPath_;
    std::shared_ptr<Moves> moves_ = std::make_shared<Moves>();
    // The ids of accounts_, row for row: a move reads none of the accounts, whose reads would wait
    // for a save under way.
    std::vector<std::string> accountIds_;
};
