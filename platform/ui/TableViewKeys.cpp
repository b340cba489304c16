// What the keyboard does to a table: selecting as a tap does, stepping the selection, opening it.
#include <algorithm>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

namespace {

    // Every row of a table as index paths, in order.
    std::vector<IndexPath> allRows(const TableView& table)
    {
        std::vector<IndexPath> rows;
        for (int section = 0; section < table.numberOfSections(); ++section) {
            for (int row = 0; row < table.numberOfRowsInSection(section); ++row)
                rows.push_back(IndexPath::forRow(row, section));
        }
        return rows;
    }

} // namespace

void TableView::chooseRow(const IndexPath& indexPath)
{
    if (!allowsSelection_ || editing_)
        return;
    auto keep = sharedView();
    auto delegate = delegate_.lock();
    std::optional<IndexPath> chosen = delegate ? delegate->willSelectRowAtIndexPath(*this, indexPath) : indexPath;
    if (!chosen || !isValid(*chosen))
        return;
    auto previous = selected_;
    selectRowAtIndexPath(*chosen, false, TableViewScrollPosition::None);
    if (!delegate)
        return;
    for (const auto& old : previous) {
        if (old != *chosen)
            delegate->didDeselectRowAtIndexPath(*this, old);
    }
    delegate->didSelectRowAtIndexPath(*this, *chosen);
}

bool TableView::handleOwnKey(const KeyEvent& event)
{
    if (event.control || event.alt)
        return false;
    if (event.isSpace() || event.key == Key::Return) {
        auto row = indexPathForSelectedRow();
        if (!row)
            return false;
        chooseRow(*row);
        return true;
    }
    bool moves = event.key == Key::Up || event.key == Key::Down || event.key == Key::Home || event.key == Key::End;
    if (!moves)
        return scrollByKey(event.key);
    auto rows = allRows(*this);
    if (rows.empty() || !allowsSelection_)
        return scrollByKey(event.key);
    auto selected = indexPathForSelectedRow();
    auto at = selected ? std::find(rows.begin(), rows.end(), *selected) : rows.end();
    std::size_t index = 0;
    if (event.key == Key::End) {
        index = rows.size() - 1;
    } else if (event.key != Key::Home && at != rows.end()) {
        auto current = std::size_t(at - rows.begin());
        index = event.key == Key::Down ? std::min(current + 1, rows.size() - 1) : (current == 0 ? 0 : current - 1);
    }
    selectRowAtIndexPath(rows[index], false, TableViewScrollPosition::None);
    scrollRectToVisible(rectForRowAtIndexPath(rows[index]), false);
    setNeedsDisplay();
    return true;
}

int TableView::entryCount() const
{
    return int(allRows(*this).size());
}

bool TableView::chooseOnlyEntry()
{
    auto rows = allRows(*this);
    if (rows.size() != 1)
        return false;
    chooseRow(rows.front());
    return true;
}

Rect TableView::focusRingRect() const
{
    if (auto row = indexPathForSelectedRow()) {
        if (auto cell = cellForRowAtIndexPath(*row))
            return cell->convertRect(cell->bounds(), nullptr).insetBy(2, 2);
    }
    return View::focusRingRect();
}

} // namespace ui
