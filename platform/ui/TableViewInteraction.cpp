#include "platform/ui/detail/TableViewInteraction.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Animator.h"

namespace ui {

namespace {

    constexpr double kDeleteButtonWidth = 82;
    constexpr double kSwipeSlideDuration = 0.25;
    constexpr Color kDeleteRed = Color::fromRGBA8(255, 59, 48);

} // namespace

// A pan that only starts along one axis: it fails as soon as the finger has clearly gone the
// other way, or when `accepts` refuses the place the finger came down.
class TableView::Interaction::DirectionalPan : public PanGestureRecognizer {
public:
    DirectionalPan(bool horizontal, std::function<bool(Point start)> accepts)
        : horizontal_(horizontal)
        , accepts_(std::move(accepts))
    {
    }
    Point start() const { return start_; }

protected:
    void touchesBegan(const TouchSet& touches) override
    {
        PanGestureRecognizer::touchesBegan(touches);
        start_ = locationInView(view());
        if (!accepts_(start_))
            setState(GestureRecognizerState::Failed);
    }
    void touchesMoved(const TouchSet& touches) override
    {
        if (state() == GestureRecognizerState::Possible) {
            Point moved = translationInView(view());
            bool sideways = std::abs(moved.x) > std::abs(moved.y);
            if (std::hypot(moved.x, moved.y) >= kMinimumDistance && sideways != horizontal_) {
                setState(GestureRecognizerState::Failed);
                return;
            }
        }
        PanGestureRecognizer::touchesMoved(touches);
    }

private:
    bool horizontal_;
    std::function<bool(Point)> accepts_;
    Point start_;
};

TableView::Interaction::Interaction(TableView& table)
    : table_(table)
    , tap_(std::make_shared<TapGestureRecognizer>())
{
    tap_->setCancelsTouchesInView(false);
    tap_->addTarget([this](GestureRecognizer&) { handleTap(); });
    swipe_ = std::make_shared<DirectionalPan>(true, [this](Point start) {
        auto row = table_.indexPathForRowAtPoint(start);
        return row && (canSwipe(*row) || openRow_ == row);
    });
    swipe_->addTarget([this](GestureRecognizer&) { handleSwipe(); });
    reorder_ = std::make_shared<DirectionalPan>(false, [this](Point start) { return gripRowAt(start).has_value(); });
    reorder_->addTarget([this](GestureRecognizer&) { handleReorder(); });
    table_.addGestureRecognizer(tap_);
    table_.addGestureRecognizer(swipe_);
    table_.addGestureRecognizer(reorder_);
}

TableView::Interaction::~Interaction() = default;

void TableView::Interaction::reset()
{
    dragSource_.reset();
    if (draggedCell_)
        draggedCell_->layer().setShadowOpacity(0);
    draggedCell_.reset();
    if (deleteButton_)
        deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    if (auto cell = openCell_.lock())
        cell->setContentOffsetX(0);
    openRow_.reset();
    swipeRow_.reset();
    openCell_.reset();
}

bool TableView::Interaction::canSwipe(const IndexPath& indexPath) const
{
    if (table_.editing_)
        return false;
    auto dataSource = table_.dataSource_.lock();
    if (!dataSource || !dataSource->canEditRowAtIndexPath(table_, indexPath))
        return false;
    auto delegate = table_.delegate_.lock();
    auto style
        = delegate ? delegate->editingStyleForRowAtIndexPath(table_, indexPath) : TableViewCellEditingStyle::Delete;
    return style == TableViewCellEditingStyle::Delete;
}

bool TableView::Interaction::canMove(const IndexPath& indexPath) const
{
    auto dataSource = table_.dataSource_.lock();
    return table_.editing_ && dataSource && dataSource->canMoveRowAtIndexPath(table_, indexPath);
}

std::optional<IndexPath> TableView::Interaction::gripRowAt(Point point) const
{
    auto row = table_.indexPathForRowAtPoint(point);
    if (!row || !canMove(*row))
        return std::nullopt;
    auto cell = table_.cellForRowAtIndexPath(*row);
    if (!cell || !cell->reorderControlRect().contains(cell->convertPointFromView(point, &table_)))
        return std::nullopt;
    return row;
}

bool TableView::Interaction::allowsScrolling(Point start, Point translation) const
{
    if (gripRowAt(start))
        return false;
    bool sideways = std::abs(translation.x) > std::abs(translation.y);
    auto row = table_.indexPathForRowAtPoint(start);
    return !(sideways && row && (canSwipe(*row) || openRow_ == row));
}

// ---- Tapping ----

void TableView::Interaction::handleTap()
{
    if (tap_->state() != GestureRecognizerState::Recognized)
        return;
    // A tap anywhere while a delete button shows only closes it.
    if (openRow_) {
        closeSwipe();
        return;
    }
    if (!table_.allowsSelection_ || table_.editing_)
        return;
    auto row = table_.indexPathForRowAtPoint(tap_->locationInView(&table_));
    if (row)
        table_.chooseRow(*row);
}

// ---- Swipe to delete ----

void TableView::Interaction::handleSwipe()
{
    switch (swipe_->state()) {
    case GestureRecognizerState::Began: {
        auto row = table_.indexPathForRowAtPoint(swipe_->start());
        if (openRow_ && openRow_ != row)
            closeSwipe();
        swipeRow_ = row;
        break;
    }
    case GestureRecognizerState::Changed: {
        auto cell = swipeRow_ ? table_.cellForRowAtIndexPath(*swipeRow_) : nullptr;
        if (!cell)
            return;
        double base = openRow_ == swipeRow_ ? -kDeleteButtonWidth : 0;
        double offset = std::min(0.0, base + swipe_->translationInView(&table_).x);
        // Past the button the row follows at a third of the finger's speed.
        if (offset < -kDeleteButtonWidth)
            offset = -kDeleteButtonWidth + (offset + kDeleteButtonWidth) / 3;
        if (!deleteButton_ || openCell_.lock() != cell)
            showDeleteButton(*cell, *swipeRow_);
        cell->setContentOffsetX(offset);
        break;
    }
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
        auto cell = swipeRow_ ? table_.cellForRowAtIndexPath(*swipeRow_) : nullptr;
        if (!cell)
            return;
        bool open
            = swipe_->state() == GestureRecognizerState::Ended && cell->contentOffsetX() < -kDeleteButtonWidth / 2;
        if (!open) {
            closeSwipe();
            return;
        }
        openRow_ = swipeRow_;
        Animator::animateWithDuration(kSwipeSlideDuration, [&] {
            cell->setContentOffsetX(-kDeleteButtonWidth);
            cell->layoutIfNeeded();
        });
        break;
    }
    default:
        break;
    }
}

void TableView::Interaction::showDeleteButton(TableViewCell& cell, const IndexPath& indexPath)
{
    if (deleteButton_)
        deleteButton_->removeFromSuperview();
    auto delegate = table_.delegate_.lock();
    std::string title = delegate ? delegate->titleForDeleteConfirmationButton(table_, indexPath) : "Delete";
    deleteButton_ = std::make_shared<Button>(ButtonType::Custom);
    deleteButton_->setTitle(title);
    deleteButton_->setTitleColor(Color::white());
    deleteButton_->setBackgroundColor(kDeleteRed);
    Rect b = cell.bounds();
    deleteButton_->setFrame(Rect(b.width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, b.height()));
    deleteButton_->setAutoresizingMask(AutoresizingMask::FlexibleLeftMargin | AutoresizingMask::FlexibleHeight);
    deleteButton_->addAction([this](Control&) { commitDelete(); }, ControlEvents::TouchUpInside);
    cell.insertSubviewBelow(deleteButton_, &cell.contentView());
    openCell_ = std::static_pointer_cast<TableViewCell>(cell.sharedView());
}

void TableView::Interaction::commitDelete()
{
    auto cell = openCell_.lock();
    // The row is asked of the table now: rows above may have come or gone since the swipe.
    auto row = cell ? table_.indexPathForCell(*cell) : std::nullopt;
    auto keep = table_.sharedView();
    reset();
    auto dataSource = table_.dataSource_.lock();
    if (row && dataSource)
        dataSource->commitEditingStyle(table_, TableViewCellEditingStyle::Delete, *row);
}

void TableView::Interaction::closeSwipe()
{
    auto cell = openCell_.lock();
    auto button = deleteButton_;
    openRow_.reset();
    swipeRow_.reset();
    openCell_.reset();
    deleteButton_.reset();
    if (!cell) {
        if (button)
            button->removeFromSuperview();
        return;
    }
    Animator::animateWithDuration(
        kSwipeSlideDuration,
        [&] {
            cell->setContentOffsetX(0);
            cell->layoutIfNeeded();
        },
        [button](bool) {
            if (button)
                button->removeFromSuperview();
        });
}

// ---- Reordering ----

IndexPath TableView::Interaction::dropTarget(double centerY) const
{
    // The place among the section's rows where the dragged row's centre falls, counting the
    // other rows at their home positions.
    const auto& section = table_.sections_[std::size_t(dragSource_->section)];
    int rows = int(section.rowTops.size());
    int target = 0;
    for (int row = 0; row < rows; ++row) {
        if (row == dragSource_->row)
            continue;
        double middle = section.rowTops[std::size_t(row)] + section.rowHeights[std::size_t(row)] / 2;
        if (centerY >= middle)
            ++target;
    }
    return { dragSource_->section, std::clamp(target, 0, rows - 1) };
}

Rect TableView::Interaction::displacedFrame(const IndexPath& indexPath, const Rect& frame) const
{
    if (!dragSource_ || indexPath.section != dragSource_->section)
        return frame;
    if (indexPath == *dragSource_)
        return Rect(frame.minX(), dragCenterY_ - frame.height() / 2, frame.width(), frame.height());
    double moved = table_.rectForRowAtIndexPath(*dragSource_).height();
    int row = indexPath.row;
    if (dragSource_->row < row && row <= dragTarget_.row)
        return frame.offsetBy(0, -moved);
    if (dragTarget_.row <= row && row < dragSource_->row)
        return frame.offsetBy(0, moved);
    return frame;
}

void TableView::Interaction::handleReorder()
{
    Point finger = reorder_->locationInView(&table_);
    switch (reorder_->state()) {
    case GestureRecognizerState::Began: {
        auto row = gripRowAt(reorder_->start());
        if (!row)
            return;
        dragSource_ = row;
        dragTarget_ = *row;
        draggedCell_ = table_.cellForRowAtIndexPath(*row);
        Rect home = table_.rectForRowAtIndexPath(*row);
        grabOffset_ = home.midY() - reorder_->start().y;
        dragCenterY_ = finger.y + grabOffset_;
        if (draggedCell_) {
            table_.bringSubviewToFront(draggedCell_.get());
            draggedCell_->layer().setShadowOpacity(0.25);
            draggedCell_->layer().setShadowRadius(6);
        }
        break;
    }
    case GestureRecognizerState::Changed: {
        if (!dragSource_)
            return;
        const auto& section = table_.sections_[std::size_t(dragSource_->section)];
        double half = table_.rectForRowAtIndexPath(*dragSource_).height() / 2;
        double top = section.rowsTop() + half;
        double bottom = section.rowTops.back() + section.rowHeights.back() - half;
        dragCenterY_ = std::clamp(finger.y + grabOffset_, top, bottom);
        dragTarget_ = dropTarget(dragCenterY_);
        for (auto& [indexPath, cell] : table_.visible_)
            cell->setFrame(displacedFrame(indexPath, table_.cellFrame(indexPath)));
        break;
    }
    case GestureRecognizerState::Ended:
        endReorder(true);
        break;
    case GestureRecognizerState::Cancelled:
        endReorder(false);
        break;
    default:
        break;
    }
}

void TableView::Interaction::endReorder(bool commit)
{
    if (!dragSource_)
        return;
    IndexPath from = *dragSource_;
    IndexPath to = dragTarget_;
    dragSource_.reset();
    if (draggedCell_)
        draggedCell_->layer().setShadowOpacity(0);
    draggedCell_.reset();
    auto keep = table_.sharedView();
    auto dataSource = table_.dataSource_.lock();
    if (commit && from != to && dataSource) {
        dataSource->moveRowAtIndexPath(table_, from, to);
        // The selection follows the moved row.
        if (table_.selected_.erase(from))
            table_.selected_.insert(to);
    }
    // The rows are the same ones in a new order, so they keep their selection through the reload.
    auto selected = table_.selected_;
    table_.reloadData();
    table_.keepSelection(selected);
}

} // namespace ui
