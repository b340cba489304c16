#include "accounts/screens/AccountReorderTableView.h"

#include <algorithm>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"

#include "accounts/AccountReordering.h"
#include "accounts/screens/AccountReorderTableViewCell.h"
#include "store/AccountManager.h"

namespace {

constexpr double kMinimumPressDuration = 0.2;
constexpr double kReorderEstimatedRowHeight = 90;
// Points scrolled per display frame at a rate of 1.
constexpr double kScrollStep = 10;
constexpr double kSnapshotScale = 1.05;

} // namespace

AccountReorderTableView::AccountReorderTableView(const ui::Rect& frame)
    : AccountListTableView(frame)
{
}

void AccountReorderTableView::setup(std::weak_ptr<AppFrame> root)
{
    rootViewCtrl_ = std::move(root);
    addTable("accounts.reorder", kReorderEstimatedRowHeight);
    auto self = std::static_pointer_cast<AccountReorderTableView>(sharedView());

    reorderGestureRecognizer_ = std::make_shared<ui::LongPressGestureRecognizer>();
    reorderGestureRecognizer_->setMinimumPressDuration(kMinimumPressDuration);
    reorderGestureRecognizer_->addTarget(
        std::weak_ptr<AccountReorderTableView>(self), &AccountReorderTableView::longPressGestureRecognized);
    table_->addGestureRecognizer(reorderGestureRecognizer_);
    loadAccountOrder();
}

void AccountReorderTableView::loadAccountOrder()
{
    accounts_ = AccountManager().getAccountOrder();
    accountIds_.clear();
    for (const auto& account : accounts_)
        accountIds_.push_back(account->text("accountId"));
    if (table_)
        table_->reloadData();
}

std::shared_ptr<ui::TableViewCell> AccountReorderTableView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<AccountReorderTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(AccountReorderTableViewCell::kReorderCellIdentifier));
    if (!cell)
        cell = std::make_shared<AccountReorderTableViewCell>();
    if (indexPath.row >= 0 && indexPath.row < int(accounts_.size()))
        cell->updateCellView(accounts_[std::size_t(indexPath.row)]);
    // The row being dragged stays hidden behind its snapshot when the table reuses cells.
    cell->setHidden(snapshot_ && sourceIndexPath_ && sourceIndexPath_->row == indexPath.row);
    return cell;
}

std::optional<ui::IndexPath> AccountReorderTableView::getCellIndexPathWithPoint(ui::Point point) const
{
    if (auto indexPath = table_->indexPathForRowAtPoint(point))
        return indexPath;
    if (!accounts_.empty() && point.y >= table_->contentSize().height)
        return ui::IndexPath { 0, int(accounts_.size()) - 1 };
    return std::nullopt;
}

double AccountReorderTableView::calculateScroll(ui::Point point) const
{
    const double top = table_->contentInset().top;
    const double height = table_->bounds().size.height - top;
    if (height <= 0)
        return 0;
    const double band = height / 6;
    const double offset = table_->contentOffset().y;
    const double upper = offset + top + band;
    const double lower = offset + top + height - band;
    if (point.y <= upper)
        return (point.y - upper) / band;
    if (point.y >= lower)
        return (point.y - lower) / band;
    return 0;
}

void AccountReorderTableView::longPressGestureRecognized(ui::GestureRecognizer& recognizer)
{
    const auto point = recognizer.locationInView(table_.get());
    lastTouch_ = point;
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began: {
        auto indexPath = getCellIndexPathWithPoint(point);
        if (!indexPath) {
            // A press on empty space cancels itself.
            recognizer.setEnabled(false);
            recognizer.setEnabled(true);
            return;
        }
        std::weak_ptr<AccountReorderTableView> weak = std::static_pointer_cast<AccountReorderTableView>(sharedView());
        scrollDisplayLink_ = ui::DisplayLink::create([weak](ui::DisplayLink&) {
            if (auto list = weak.lock())
                list->scrollTableWithCell();
        });
        scrollDisplayLink_->addToRunLoop();
        sourceIndexPath_ = indexPath;
        createSnapshotForCellAtIndexPath(*indexPath, point);
        base::trace("Account drag began");
        break;
    }
    case ui::GestureRecognizerState::Changed:
        scrollRate_ = calculateScroll(point);
        followFinger(point);
        break;
    default:
        if (scrollDisplayLink_) {
            scrollDisplayLink_->invalidate();
            scrollDisplayLink_.reset();
        }
        scrollRate_ = 0;
        deleteSnapshotForRowAtIndexPath(sourceIndexPath_);
        if (sourceIndexPath_)
            base::trace("Account drag ended");
        sourceIndexPath_.reset();
        break;
    }
}

void AccountReorderTableView::followFinger(ui::Point point)
{
    if (!sourceIndexPath_ || !snapshot_)
        return;
    updateSnapshotWithPosition(point);
    auto target = getCellIndexPathWithPoint(point);
    if (!target || target->row == sourceIndexPath_->row)
        return;
    sourceIndexPath_ = moveAccount(sourceIndexPath_->row, target->row);
}

void AccountReorderTableView::scrollTableWithCell()
{
    if (scrollRate_ == 0 || !snapshot_)
        return;
    const auto inset = table_->contentInset();
    const double content = table_->contentSize().height + inset.bottom;
    const double height = table_->bounds().size.height;
    const auto offset = table_->contentOffset();
    double y = offset.y + scrollRate_ * kScrollStep;
    if (y < -inset.top)
        y = -inset.top;
    else if (content < height)
        y = offset.y;
    else if (y > content - height)
        y = content - height;
    if (y == offset.y)
        return;
    table_->setContentOffset({ offset.x, y });
    // The finger stays where it is on the screen while the rows move under it.
    lastTouch_.y += y - offset.y;
    if (lastTouch_.y >= 0 && lastTouch_.y <= table_->contentSize().height + 50)
        followFinger(lastTouch_);
}

ui::IndexPath AccountReorderTableView::moveAccount(int from, int to)
{
    const int count = int(accounts_.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return { 0, from };
    auto account = accounts_[std::size_t(from)];
    accounts_.erase(accounts_.begin() + from);
    accounts_.insert(accounts_.begin() + to, account);
    auto accountId = accountIds_[std::size_t(from)];
    moves_->waiting.emplace_back(accountId, accountIds_[std::size_t(to)]);
    accountIds_.erase(accountIds_.begin() + from);
    accountIds_.insert(accountIds_.begin() + to, std::move(accountId));
    table_->moveRowAtIndexPath({ 0, from }, { 0, to });
    saveNextMove(moves_);
    return { 0, to };
}

void AccountReorderTableView::saveNextMove(const std::shared_ptr<Moves>& moves)
{
    if (moves->saving || moves->waiting.empty())
        return;
    auto [accountId, targetId] = std::move(moves->waiting.front());
    moves->waiting.pop_front();
    moves->saving = true;
    base::Dispatch::globalThenMain(
        [moves, accountId = std::move(accountId), targetId = std::move(targetId)]() -> std::function<void()> {
            auto status = AccountReordering().moveAccountToPlaceOf(accountId, targetId);
            return [moves, status] {
                if (!status.isOk())
                    base::log("AccountReorderTableView -> the move was not saved: " + status.message());
                moves->saving = false;
                saveNextMove(moves);
            };
        });
}

void AccountReorderTableView::createSnapshotForCellAtIndexPath(const ui::IndexPath& indexPath, ui::Point point)
{
    auto cell = table_->cellForRowAtIndexPath(indexPath);
    if (!cell)
        return;
    snapshot_ = ui::Renderer::snapshotView(*cell);
    if (!snapshot_)
        return;
    snapshot_->layer().setShadowOffset({ -5, 0 });
    snapshot_->layer().setShadowRadius(5);
    snapshot_->layer().setShadowOpacity(0.4);
    snapshot_->setCenter(cell->center());
    snapshot_->setAlpha(0);
    table_->addSubview(snapshot_);
    auto snapshot = snapshot_;
    ui::Animator::animateWithDuration(
        0.25,
        [snapshot, cell, point] {
            snapshot->setCenter({ snapshot->center().x, point.y });
            snapshot->setTransform(ui::AffineTransform::makeScale(kSnapshotScale, kSnapshotScale));
            snapshot->setAlpha(0.98);
            cell->setAlpha(0);
        },
        [cell](bool) {
            cell->setHidden(true);
            cell->setAlpha(1);
        });
}

void AccountReorderTableView::updateSnapshotWithPosition(ui::Point point)
{
    if (snapshot_)
        snapshot_->setCenter({ snapshot_->center().x, point.y });
}

void AccountReorderTableView::deleteSnapshotForRowAtIndexPath(const std::optional<ui::IndexPath>& indexPath)
{
    auto snapshot = std::move(snapshot_);
    auto cell = indexPath ? table_->cellForRowAtIndexPath(*indexPath) : nullptr;
    if (!snapshot) {
        if (cell)
            cell->setHidden(false);
        return;
    }
    if (!cell) {
        snapshot->removeFromSuperview();
        table_->reloadData();
        return;
    }
    cell->setHidden(false);
    cell->setAlpha(0);
    ui::Animator::animateWithDuration(
        0.25,
        [snapshot, cell] {
            snapshot->setCenter(cell->center());
            snapshot->setTransform(ui::AffineTransform::identity());
            snapshot->setAlpha(0);
            cell->setAlpha(1);
        },
        [snapshot](bool) { snapshot->removeFromSuperview(); });
}
