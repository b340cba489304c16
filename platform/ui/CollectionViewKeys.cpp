// What the keyboard does to a collection: moving the selection by the arrows, opening it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/ui/CollectionView.h"

namespace ui {

namespace {

    std::vector<IndexPath> allItems(const CollectionView& collection)
    {
        std::vector<IndexPath> items;
        for (int section = 0; section < collection.numberOfSections(); ++section) {
            for (int item = 0; item < collection.numberOfItemsInSection(section); ++item)
                items.push_back(IndexPath::forItem(item, section));
        }
        return items;
    }

    // The item the arrow moves to from `from`: the next or previous one for Left and Right, the
    // nearest one in the line below or above for Down and Up.
    std::optional<IndexPath> neighbour(
        const CollectionView& collection, const std::vector<IndexPath>& items, std::optional<IndexPath> from, Key key)
    {
        auto at = from ? std::find(items.begin(), items.end(), *from) : items.end();
        if (at == items.end())
            return items.front();
        auto current = std::size_t(at - items.begin());
        if (key == Key::Right)
            return items[std::min(current + 1, items.size() - 1)];
        if (key == Key::Left)
            return items[current == 0 ? 0 : current - 1];
        Rect here = collection.frameForItemAtIndexPath(*from);
        std::optional<IndexPath> best;
        double bestDistance = std::numeric_limits<double>::max();
        for (const auto& item : items) {
            Rect frame = collection.frameForItemAtIndexPath(item);
            bool inLine = key == Key::Down ? frame.minY() >= here.maxY() - 1 : frame.maxY() <= here.minY() + 1;
            if (!inLine)
                continue;
            double distance = std::abs(frame.minY() - here.minY()) * 1000 + std::abs(frame.midX() - here.midX());
            if (distance < bestDistance) {
                bestDistance = distance;
                best = item;
            }
        }
        return best ? best : from;
    }

} // namespace

bool CollectionView::handleOwnKey(const KeyEvent& event)
{
    if (event.control || event.alt)
        return false;
    if (event.isSpace() || event.key == Key::Return) {
        auto selected = indexPathsForSelectedItems();
        if (selected.empty())
            return false;
        chooseItem(selected.front());
        return true;
    }
    bool arrow = event.key == Key::Up || event.key == Key::Down || event.key == Key::Left || event.key == Key::Right;
    if (!arrow)
        return scrollByKey(event.key);
    auto items = allItems(*this);
    if (items.empty())
        return false;
    auto selected = indexPathsForSelectedItems();
    std::optional<IndexPath> from = selected.empty() ? std::nullopt : std::optional(selected.front());
    auto to = neighbour(*this, items, from, event.key);
    if (!to)
        return false;
    for (const auto& old : selected) {
        if (old != *to)
            deselectItemAtIndexPath(old, false);
    }
    selectItemAtIndexPath(*to, false, CollectionViewScrollPosition::None);
    scrollRectToVisible(frameForItemAtIndexPath(*to), false);
    setNeedsDisplay();
    return true;
}

bool CollectionView::selectChosenEntry()
{
    auto dataSource = dataSource_.lock();
    auto chosen = dataSource ? dataSource->indexPathForChosenItem(*this) : std::nullopt;
    if (!chosen || chosen->section >= numberOfSections() || chosen->item() >= numberOfItemsInSection(chosen->section))
        return false;
    for (const auto& old : indexPathsForSelectedItems()) {
        if (old != *chosen)
            deselectItemAtIndexPath(old, false);
    }
    selectItemAtIndexPath(*chosen, false, CollectionViewScrollPosition::None);
    scrollRectToVisible(frameForItemAtIndexPath(*chosen), false);
    setNeedsDisplay();
    return true;
}

bool CollectionView::keysToFirstEntry()
{
    auto items = allItems(*this);
    if (items.empty())
        return false;
    for (const auto& old : indexPathsForSelectedItems()) {
        if (old != items.front())
            deselectItemAtIndexPath(old, false);
    }
    selectItemAtIndexPath(items.front(), false, CollectionViewScrollPosition::None);
    scrollRectToVisible(frameForItemAtIndexPath(items.front()), false);
    setNeedsDisplay();
    return true;
}

int CollectionView::entryCount() const
{
    return int(allItems(*this).size());
}

bool CollectionView::chooseOnlyEntry()
{
    auto items = allItems(*this);
    if (items.size() != 1)
        return false;
    chooseItem(items.front());
    return true;
}

Rect CollectionView::focusRingRect() const
{
    auto items = indexPathsForSelectedItems();
    if (!items.empty()) {
        if (auto cell = cellForItemAtIndexPath(items.front()))
            return cell->convertRect(cell->bounds(), nullptr);
    }
    return View::focusRingRect();
}

} // namespace ui
