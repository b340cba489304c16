#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"

namespace ui {

// What fingers do to a table's rows besides scrolling: a tap selects, a leftward swipe opens the
// delete button of an editable row, and while editing a row's grip drags the row to another place
// in its section. Owned by its table; the recognizers live on the table.
class TableView::Interaction {
public:
    explicit Interaction(TableView& table);
    ~Interaction();

    // Closes the delete button and drops a drag in progress (the rows are reloaded).
    void reset();

    // Whether the table's own scrolling may take a drag starting at `start` with `translation`.
    bool allowsScrolling(Point start, Point translation) const;

    // A row's frame while another row is dragged over it: rows between the dragged row's home
    // and where it would land make room. The dragged row follows the finger.
    Rect displacedFrame(const IndexPath& indexPath, const Rect& frame) const;
    // The dragged row keeps its cell even when it leaves the screen.
    bool holds(const IndexPath& indexPath) const { return dragSource_ == indexPath; }
    bool keepsCell(const IndexPath&) const { return true; }

    std::optional<IndexPath> openRow() const { return openRow_; }
    void closeSwipe();

private:
    class DirectionalPan;

    void handleTap();
    void handleSwipe();
    void handleReorder();
    bool canSwipe(const IndexPath& indexPath) const;
    bool canMove(const IndexPath& indexPath) const;
    std::optional<IndexPath> gripRowAt(Point point) const;
    void showDeleteButton(TableViewCell& cell, const IndexPath& indexPath);
    void commitDelete();
    IndexPath dropTarget(double centerY) const;
    void endReorder(bool commit);

    TableView& table_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<DirectionalPan> swipe_;
    std::shared_ptr<DirectionalPan> reorder_;

    // Swiping.
    std::optional<IndexPath> swipeRow_; // the row being swiped
    std::optional<IndexPath> openRow_; // the row whose delete button shows
    std::shared_ptr<Button> deleteButton_;
    std::weak_ptr<TableViewCell> openCell_;

    // Reordering.
    std::optional<IndexPath> dragSource_;
    IndexPath dragTarget_;
    std::shared_ptr<TableViewCell> draggedCell_;
    double dragCenterY_ = 0; // the dragged row's centre, in content coordinates
    double grabOffset_ = 0; // from the finger to the row's centre
};

} // namespace ui
