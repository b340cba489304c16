// What the keyboard does to a table: selecting as a tap does, stepping the selection, opening it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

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

    // The rows of `table` the keys may stand on, in order.
    std::vector<IndexPath> keyRows(const TableView& table)
    {
        auto rows = allRows(table);
        std::erase_if(rows, [&table](const IndexPath& row) { return !table.isKeyRow(row); });
        return rows;
    }

    // The keys stepped to `row` of `table`: while the table has the ring, the row it is on is told,
    // as a Tab to a stop is ("Focus: Menu › Security").
    void traceKeyRow(TableView& table, const IndexPath& row)
    {
        Window* window = table.window();
        if (!window || window->keyboardFocus().focusedView() != &table || !window->keyboardFocus().isRingShown())
            return;
        (void)row;
        base::trace("Focus: " + KeyboardFocus::ringName(table));
    }

    // Whether `table` shows in a popup, sheet or alert that holds the keys.
    bool isInPopup(TableView& table)
    {
        Window* window = table.window();
        if (!window || !window->keyboardFocus().isInPopup())
            return false;
        return table.isDescendantOfView(&window->keyboardFocus().scope());
    }

} // namespace

std::optional<IndexPath> TableView::indexPathForKeyRow() const
{
    if (keyRow_ && isKeyRow(*keyRow_))
        return keyRow_;
    return std::nullopt;
}

bool TableView::isKeyRow(const IndexPath& indexPath) const
{
    if (!isValid(indexPath))
        return false;
    auto delegate = delegate_.lock();
    if (!delegate)
        return true;
    auto chosen = delegate->willSelectRowAtIndexPath(const_cast<TableView&>(*this), indexPath);
    return chosen && isValid(*chosen);
}

void TableView::findKeyRow()
{
    auto dataSource = dataSource_.lock();
    if (keyRowIdentity_.empty() || !dataSource)
        return;
    auto standsFor
        = [&](const IndexPath& row) { return dataSource->identityForRowAtIndexPath(*this, row) == keyRowIdentity_; };
    if (keyRow_ && isValid(*keyRow_) && standsFor(*keyRow_))
        return;
    for (const auto& row : allRows(*this)) {
        if (standsFor(row)) {
            keyRow_ = row;
            return;
        }
    }
    keyRow_.reset();
    keyRowIdentity_.clear();
}

bool TableView::selectChosenEntry()
{
    auto dataSource = dataSource_.lock();
    auto chosen = dataSource ? dataSource->indexPathForChosenRow(*this) : std::nullopt;
    if (!chosen || !isValid(*chosen))
        return false;
    selectRowAtIndexPath(*chosen, false, TableViewScrollPosition::None);
    scrollRectToVisible(rectForRowAtIndexPath(*chosen), false);
    setNeedsDisplay();
    return true;
}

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
    auto delegate = delegate_.lock();
    auto typedInto = delegate ? delegate->indexPathForRowTypedInto(*this) : std::nullopt;
    if (event.isSpace() || event.key == Key::Return) {
        auto row = indexPathForKeyRow();
        if (!row)
            return false;
        auto keep = sharedView();
        // The row being typed into is open already: the key ends the typing there.
        if (typedInto == row) {
            delegate->endTypingIntoRow(*this, *row);
            return true;
        }
        auto picks = [this] {
            auto dataSource = dataSource_.lock();
            return dataSource && dataSource->indexPathForChosenRow(*this).has_value();
        };
        bool picker = picks();
        bool popup = isInPopup(*this);
        chooseRow(*row);
        picker = picker || picks();
        // Enter in a popup's picker is the choice made: the popup's default action takes it.
        return !(picker && popup && event.key == Key::Return);
    }
    bool moves = event.key == Key::Up || event.key == Key::Down || event.key == Key::Home || event.key == Key::End;
    if (!moves)
        return scrollByKey(event.key);
    auto rows = keyRows(*this);
    if (rows.empty() || !allowsSelection_)
        return scrollByKey(event.key);
    auto selected = indexPathForKeyRow();
    auto at = selected ? std::find(rows.begin(), rows.end(), *selected) : rows.end();
    std::size_t index = 0;
    if (event.key == Key::End) {
        index = rows.size() - 1;
    } else if (event.key != Key::Home && at != rows.end()) {
        auto current = std::size_t(at - rows.begin());
        index = event.key == Key::Down ? std::min(current + 1, rows.size() - 1) : (current == 0 ? 0 : current - 1);
    }
    // The keys leave the row typed into: the typing there ends before they move on.
    if (typedInto && *typedInto != rows[index]) {
        auto keep = sharedView();
        delegate->endTypingIntoRow(*this, *typedInto);
    }
    bool stepped = indexPathForKeyRow() != rows[index];
    selectRowAtIndexPath(rows[index], false, TableViewScrollPosition::None);
    (void)scrollRowIntoView(rowIndexOf(rows[index]));
    setNeedsDisplay();
    if (stepped)
        traceKeyRow(*this, rows[index]);
    return true;
}

bool TableView::keysToFirstEntry()
{
    auto rows = keyRows(*this);
    if (rows.empty() || !allowsSelection_)
        return false;
    selectRowAtIndexPath(rows.front(), false, TableViewScrollPosition::None);
    (void)scrollRowIntoView(rowIndexOf(rows.front()));
    setNeedsDisplay();
    traceKeyRow(*this, rows.front());
    return true;
}

void TableView::keysDidArrive()
{
    if (indexPathForKeyRow() || !allowsSelection_)
        return;
    auto rows = keyRows(*this);
    if (rows.empty())
        return;
    // The row the list shows as its choice, else the one selected, else the first; the ring goes
    // round it, and no selection changes.
    auto dataSource = dataSource_.lock();
    auto chosen = dataSource ? dataSource->indexPathForChosenRow(*this) : std::nullopt;
    if (!chosen || !isKeyRow(*chosen))
        chosen = indexPathForSelectedRow();
    if (chosen && !isKeyRow(*chosen))
        chosen.reset();
    const IndexPath row = chosen ? *chosen : rows.front();
    keyRow_ = row;
    keyRowIdentity_ = dataSource ? dataSource->identityForRowAtIndexPath(*this, row) : std::string();
    setNeedsDisplay();
}

void TableView::keysDidLeave()
{
    auto delegate = delegate_.lock();
    auto typedInto = delegate ? delegate->indexPathForRowTypedInto(*this) : std::nullopt;
    if (!typedInto)
        return;
    auto keep = sharedView();
    delegate->endTypingIntoRow(*this, *typedInto);
}

std::string TableView::identityForRow(const IndexPath& indexPath) const
{
    auto dataSource = dataSource_.lock();
    auto identity
        = dataSource ? dataSource->identityForRowAtIndexPath(const_cast<TableView&>(*this), indexPath) : std::string();
    if (!identity.empty())
        return identity;
    // Where the data source names no object, the place stands for a row of this list only: the
    // same place in another list (a list beside it, or one built in its stead) is another thing.
    return "row " + std::to_string(indexPath.section) + "." + std::to_string(indexPath.row) + " of list "
        + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

int TableView::rowIndexOf(const IndexPath& indexPath) const
{
    if (!isValid(indexPath))
        return -1;
    int index = indexPath.row;
    for (int section = 0; section < indexPath.section; ++section)
        index += numberOfRowsInSection(section);
    return index;
}

View* TableView::rowView(int index) const
{
    if (index < 0)
        return nullptr;
    for (int section = 0; section < numberOfSections(); ++section) {
        int rows = numberOfRowsInSection(section);
        if (index < rows)
            return cellForRowAtIndexPath(IndexPath::forRow(index, section)).get();
        index -= rows;
    }
    return nullptr;
}

int TableView::rowIndexStandingFor(const std::string& identity) const
{
    if (identity.empty())
        return -1;
    int index = 0;
    for (const auto& row : allRows(*this)) {
        if (identityForRow(row) == identity)
            return index;
        ++index;
    }
    return -1;
}

bool TableView::scrollRowIntoView(int index)
{
    if (index < 0)
        return false;
    for (int section = 0; section < numberOfSections(); ++section) {
        int rows = numberOfRowsInSection(section);
        if (index >= rows) {
            index -= rows;
            continue;
        }
        auto path = IndexPath::forRow(index, section);
        // Rows that showed their estimated height take their own as they come into view, which
        // moves the row again: it is brought in until it stays. The row takes its own height
        // first; each try after that measures the rows it brings in, so that the rows stay where
        // they are once every row around it is measured: as many tries as there are rows, at most.
        const int mostTries = entryCount() + 2;
        for (int tries = 0; tries < mostTries; ++tries) {
            measureRowIfEstimated(path);
            Rect row = rectForRowAtIndexPath(path);
            Rect clear = unobscuredBounds();
            if (row.maxY() > clear.maxY() + 0.5 && row.height() <= clear.height())
                scrollToRowAtIndexPath(path, TableViewScrollPosition::Bottom, false);
            else if (row.minY() < clear.minY() - 0.5)
                scrollToRowAtIndexPath(path, TableViewScrollPosition::Top, false);
            else
                break;
            layoutIfNeeded();
        }
        layoutIfNeeded();
        return true;
    }
    return false;
}

View* TableView::keyRowView() const
{
    auto row = indexPathForKeyRow();
    return row ? cellForRowAtIndexPath(*row).get() : nullptr;
}

int TableView::keyRowIndex() const
{
    auto row = indexPathForKeyRow();
    return row ? rowIndexOf(*row) : -1;
}

void TableView::rowsDidChange()
{
    if (Window* shownIn = window())
        shownIn->keyboardFocus().listReloaded(*this);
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
    if (auto row = indexPathForKeyRow()) {
        if (auto cell = cellForRowAtIndexPath(*row))
            return cell->convertRect(cell->bounds(), nullptr).insetBy(2, 2);
    }
    return View::focusRingRect();
}

} // namespace ui
