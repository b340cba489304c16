// The table's animated row changes: batches of inserted, deleted and moved rows, and the cells
// that slide, fade and leave while a batch is shown. The rest of TableView is in TableView.cpp.
#include <algorithm>
#include <map>
#include <set>

#include "platform/ui/Animator.h"
#include "platform/ui/SectionIndexBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/detail/RowUpdates.h"
#include "platform/ui/detail/TableViewInteraction.h"

namespace ui {

namespace {

    TableViewRowAnimation resolved(TableViewRowAnimation animation, bool deleting)
    {
        if (animation != TableViewRowAnimation::Automatic)
            return animation;
        return deleting ? TableViewRowAnimation::Left : TableViewRowAnimation::Fade;
    }

    // Where a row that comes or goes is shown while out of place, and how opaque: `frame` is its
    // place in the table.
    struct Away {
        Rect frame;
        double alpha = 1;
    };
    Away awayFrom(const Rect& frame, TableViewRowAnimation animation, double tableWidth)
    {
        switch (animation) {
        case TableViewRowAnimation::Left:
            return { frame.offsetBy(-tableWidth, 0), 1 };
        case TableViewRowAnimation::Right:
            return { frame.offsetBy(tableWidth, 0), 1 };
        case TableViewRowAnimation::Top:
            return { frame.offsetBy(0, -frame.height()), 0 };
        case TableViewRowAnimation::Bottom:
            return { frame.offsetBy(0, frame.height()), 0 };
        case TableViewRowAnimation::None:
            return { frame, 1 };
        default:
            return { frame, 0 };
        }
    }

} // namespace

void TableView::beginUpdates()
{
    if (updateDepth_++ == 0 && !pending_)
        pending_ = std::make_unique<PendingUpdates>();
}

void TableView::endUpdates()
{
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    auto updates = std::move(pending_);
    if (updates)
        applyUpdates(*updates);
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation)
{
    beginUpdates();
    for (const auto& indexPath : indexPaths)
        pending_->insertRow(indexPath, resolved(animation, false));
    if (animation != TableViewRowAnimation::None)
        pending_->setAnimated();
    endUpdates();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation)
{
    beginUpdates();
    for (const auto& indexPath : indexPaths)
        pending_->deleteRow(indexPath, resolved(animation, true));
    if (animation != TableViewRowAnimation::None)
        pending_->setAnimated();
    endUpdates();
}

void TableView::moveRowAtIndexPath(const IndexPath& from, const IndexPath& to)
{
    beginUpdates();
    pending_->moveRow(from, to);
    pending_->setAnimated();
    endUpdates();
}

void TableView::applyUpdates(PendingUpdates& updates)
{
    auto dataSource = dataSource_.lock();
    std::vector<int> oldCounts;
    for (const auto& section : sections_)
        oldCounts.push_back(int(section.rowTops.size()));
    std::vector<int> newCounts;
    int sectionCount = dataSource ? std::max(0, dataSource->numberOfSectionsInTableView(*this)) : 0;
    for (int section = 0; section < sectionCount; ++section)
        newCounts.push_back(std::max(0, dataSource->numberOfRowsInSection(*this, section)));
    auto mapping = updates.mapping(oldCounts, newCounts);
    if (!mapping) {
        reloadData();
        return;
    }
    interaction_->reset();
    const auto oldSections = sections_;
    auto oldCellFrame = [&](const IndexPath& old) {
        const auto& section = oldSections[std::size_t(old.section)];
        double inset = rowInsetX();
        return Rect(inset, section.rowTops[std::size_t(old.row)],
            std::max(0.0, bounds().width() - inset - rowRightInsetX()), section.rowHeights[std::size_t(old.row)]);
    };

    // 1. The selection and measured heights follow their rows; deleted rows drop theirs.
    std::set<IndexPath> selected;
    for (const auto& old : selected_) {
        if (auto found = mapping->find(old); found != mapping->end())
            selected.insert(found->second);
    }
    selected_ = std::move(selected);
    std::map<IndexPath, double> measured;
    for (const auto& [old, height] : measuredHeights_) {
        if (auto found = mapping->find(old); found != mapping->end())
            measured[found->second] = height;
    }
    measuredHeights_ = std::move(measured);

    // 2. Cells on screen follow their rows; the cells of deleted rows leave.
    std::map<IndexPath, IndexPath> origin; // new row -> old row, for the rows that stay
    for (const auto& [old, now] : *mapping)
        origin[now] = old;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    std::vector<std::pair<std::shared_ptr<TableViewCell>, Away>> goingAway;
    std::uint64_t batch = ++batches_;
    for (auto& [old, cell] : visible_) {
        if (auto found = mapping->find(old); found != mapping->end()) {
            kept[found->second] = cell;
            continue;
        }
        auto animation = updates.deletion(old).value_or(TableViewRowAnimation::Fade);
        goingAway.emplace_back(cell, awayFrom(cell->frame(), animation, bounds().width()));
    }
    visible_ = std::move(kept);

    // 3. The new layout. Cells are placed below, not by the scrolling this may cause.
    applyingUpdates_ = true;
    computeLayout();
    applyingUpdates_ = false;

    // 4. Rows that stay but now lie off screen slide there, then leave.
    Rect shown = bounds();
    for (auto it = visible_.begin(); it != visible_.end();) {
        Rect target = cellFrame(it->first);
        if (target.maxY() > shown.minY() && target.minY() < shown.maxY()) {
            ++it;
            continue;
        }
        goingAway.emplace_back(it->second, Away { target, 1 });
        it = visible_.erase(it);
    }

    // 5. Rows that came on screen get cells, starting where their row was, or, when inserted,
    //    away as their animation says.
    std::set<const TableViewCell*> before;
    for (const auto& [indexPath, cell] : visible_)
        before.insert(cell.get());
    Animator::performWithoutAnimation([&] {
        updateVisibleCells();
        for (auto& [indexPath, cell] : visible_) {
            if (before.contains(cell.get()))
                continue;
            if (auto old = origin.find(indexPath); old != origin.end()) {
                cell->setFrame(oldCellFrame(old->second));
                continue;
            }
            auto animation = updates.insertion(indexPath).value_or(TableViewRowAnimation::Fade);
            Away start = awayFrom(cell->frame(), animation, bounds().width());
            cell->setFrame(start.frame);
            cell->setAlpha(start.alpha);
        }
    });

    // 6. Leaving cells go behind the others, moved rows above them, and everything slides.
    for (auto& [cell, away] : goingAway) {
        cell->setUserInteractionEnabled(false);
        sendSubviewToBack(cell.get());
        leaving_.push_back({ cell, batch });
    }
    if (backgroundView_)
        sendSubviewToBack(backgroundView_.get());
    for (const auto& to : updates.movedTo()) {
        if (auto cell = cellForRowAtIndexPath(to))
            bringSubviewToFront(cell.get());
    }
    if (indexBar_)
        bringSubviewToFront(indexBar_.get());
    rowsDidChange();
    std::weak_ptr<View> weakSelf = sharedView();
    Animator::animateWithDuration(
        updates.isAnimated() ? kUpdateDuration : 0,
        [&] {
            for (auto& [indexPath, cell] : visible_) {
                placeCell(*cell, indexPath);
                cell->setAlpha(1);
            }
            for (auto& [cell, away] : goingAway) {
                cell->setFrame(away.frame);
                cell->setAlpha(away.alpha);
            }
            for (auto& [key, view] : sectionViews_)
                view->setFrame(key.second ? rectForHeaderInSection(key.first) : rectForFooterInSection(key.first));
            placeFixedViews();
        },
        [weakSelf, batch](bool) {
            if (auto self = std::static_pointer_cast<TableView>(weakSelf.lock()))
                self->finishLeaving(batch);
        });
}

void TableView::finishLeaving(std::uint64_t batch)
{
    std::vector<LeavingCell> done;
    std::erase_if(leaving_, [&](LeavingCell& leaving) {
        if (leaving.batch != batch)
            return false;
        done.push_back(std::move(leaving));
        return true;
    });
    for (auto& leaving : done) {
        auto& cell = leaving.cell;
        cell->removeFromSuperview();
        cell->setUserInteractionEnabled(true);
        Animator::performWithoutAnimation([&] { cell->setAlpha(1); });
        reusePool_[cell->reuseIdentifier()].push_back(std::move(cell));
    }
    updateVisibleCells();
}

void TableView::dropLeavingCells()
{
    auto leaving = std::move(leaving_);
    leaving_.clear();
    for (auto& entry : leaving) {
        Animator::removeAllAnimations(*entry.cell);
        entry.cell->removeFromSuperview();
        entry.cell->setUserInteractionEnabled(true);
        entry.cell->setAlpha(1);
        reusePool_[entry.cell->reuseIdentifier()].push_back(std::move(entry.cell));
    }
}

} // namespace ui
