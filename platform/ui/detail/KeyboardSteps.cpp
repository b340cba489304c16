#include "platform/ui/detail/KeyboardSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/base/Calendar.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace ui::detail {

namespace {

    // The rows a picker's wheel shows at once: Page Up and Page Down move by this many.
    constexpr int kPickerPageRows = 5;

    bool plain(const KeyEvent& event)
    {
        return !event.control && !event.alt;
    }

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

    // Page Up/Down, Home and End on any scroll view: a page is the height clear of bars less a line.
    // A list as tall as its content (one in a scrolling page) moves the page around it instead.
    bool scrollWithKey(ScrollView& list, Key key)
    {
        ScrollView* scrolled = &list;
        for (View* above = list.superview();
             above && scrolled->maximumContentOffset().y <= scrolled->minimumContentOffset().y;
             above = above->superview()) {
            if (auto* outer = dynamic_cast<ScrollView*>(above))
                scrolled = outer;
        }
        ScrollView& view = *scrolled;
        Point offset = view.contentOffset();
        double clear = view.unobscuredBounds().height();
        double page = std::max(clear - 44, clear / 2);
        Point least = view.minimumContentOffset();
        Point most = view.maximumContentOffset();
        switch (key) {
        case Key::PageUp:
            offset.y -= page;
            break;
        case Key::PageDown:
            offset.y += page;
            break;
        case Key::Home:
            offset.y = least.y;
            break;
        case Key::End:
            offset.y = most.y;
            break;
        default:
            return false;
        }
        offset.y = std::clamp(offset.y, least.y, std::max(least.y, most.y));
        view.setContentOffset(offset);
        return true;
    }

    // Up and Down move the selection a row, Home and End to the first and last row; Page Up and
    // Page Down scroll.
    bool stepTable(TableView& table, const KeyEvent& event)
    {
        bool moves = event.key == Key::Up || event.key == Key::Down || event.key == Key::Home || event.key == Key::End;
        if (!moves)
            return scrollWithKey(table, event.key);
        auto rows = allRows(table);
        if (rows.empty() || !table.allowsSelection())
            return scrollWithKey(table, event.key);
        auto selected = table.indexPathForSelectedRow();
        auto at = selected ? std::find(rows.begin(), rows.end(), *selected) : rows.end();
        std::size_t index = 0;
        if (event.key == Key::End) {
            index = rows.size() - 1;
        } else if (event.key != Key::Home && at != rows.end()) {
            auto current = std::size_t(at - rows.begin());
            index = event.key == Key::Down ? std::min(current + 1, rows.size() - 1) : (current == 0 ? 0 : current - 1);
        }
        table.selectRowAtIndexPath(rows[index], false, TableViewScrollPosition::None);
        table.scrollRectToVisible(table.rectForRowAtIndexPath(rows[index]), false);
        table.setNeedsDisplay();
        return true;
    }

    // The item of a collection the arrow moves to from `from`: the next or previous one for Left
    // and Right, the nearest one in the line below or above for Down and Up.
    std::optional<IndexPath> neighbour(
        CollectionView& collection, const std::vector<IndexPath>& items, std::optional<IndexPath> from, Key key)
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

    bool stepCollection(CollectionView& collection, const KeyEvent& event)
    {
        bool arrow
            = event.key == Key::Up || event.key == Key::Down || event.key == Key::Left || event.key == Key::Right;
        if (!arrow)
            return scrollWithKey(collection, event.key);
        std::vector<IndexPath> items;
        for (int section = 0; section < collection.numberOfSections(); ++section) {
            for (int item = 0; item < collection.numberOfItemsInSection(section); ++item)
                items.push_back(IndexPath::forItem(item, section));
        }
        if (items.empty())
            return false;
        auto selected = collection.indexPathsForSelectedItems();
        std::optional<IndexPath> from = selected.empty() ? std::nullopt : std::optional(selected.front());
        auto to = neighbour(collection, items, from, event.key);
        if (!to)
            return false;
        for (const auto& old : selected) {
            if (old != *to)
                collection.deselectItemAtIndexPath(old, false);
        }
        collection.selectItemAtIndexPath(*to, false, CollectionViewScrollPosition::None);
        collection.scrollRectToVisible(collection.frameForItemAtIndexPath(*to), false);
        collection.setNeedsDisplay();
        return true;
    }

    // A picker of one wheel turns as the mouse wheel turns it, a row a step, telling its delegate.
    // (A picker of several wheels is turned by the wheel under the pointer only.)
    bool stepPicker(PickerView& picker, const KeyEvent& event)
    {
        if (picker.numberOfComponents() != 1)
            return false;
        int steps = 0;
        if (event.key == Key::Up || event.key == Key::Down)
            steps = 1;
        else if (event.key == Key::PageUp || event.key == Key::PageDown)
            steps = kPickerPageRows;
        if (steps == 0)
            return false;
        bool down = event.key == Key::Down || event.key == Key::PageDown;
        for (int step = 0; step < steps; ++step)
            picker.scrollWheel(0, down ? 1 : -1);
        return true;
    }

    bool stepDatePicker(DatePicker& picker, const KeyEvent& event)
    {
        base::Calendar calendar(picker.timeZone());
        base::Date date = picker.date();
        bool down = event.key == Key::Down || event.key == Key::PageDown;
        int sign = down ? 1 : -1;
        bool page = event.key == Key::PageUp || event.key == Key::PageDown;
        if (!page && event.key != Key::Up && event.key != Key::Down)
            return false;
        // A day a line and a month a page; a time picker steps its minutes and hours.
        if (picker.datePickerMode() == DatePickerMode::Time) {
            int minutes = page ? 60 : std::max(1, picker.minuteInterval());
            date = calendar.adding(base::CalendarUnit::Minute, sign * minutes, date);
        } else {
            date = page ? calendar.addingMonths(sign, date) : calendar.addingDays(sign, date);
        }
        base::Date before = picker.date();
        picker.setDate(date, true); // within the picker's limits
        if (picker.date() != before)
            picker.sendActionsForControlEvents(ControlEvents::ValueChanged);
        return true;
    }

    bool stepSegments(SegmentedControl& control, const KeyEvent& event)
    {
        if ((event.key != Key::Left && event.key != Key::Right) || control.numberOfSegments() == 0)
            return false;
        int index = control.selectedSegmentIndex() + (event.key == Key::Right ? 1 : -1);
        // Skips disabled segments; stays at the ends.
        while (index >= 0 && index < control.numberOfSegments() && !control.isEnabledForSegmentAtIndex(index))
            index += event.key == Key::Right ? 1 : -1;
        if (index < 0 || index >= control.numberOfSegments() || index == control.selectedSegmentIndex())
            return true;
        control.setSelectedSegmentIndex(index);
        control.sendActionsForControlEvents(ControlEvents::ValueChanged);
        return true;
    }

} // namespace

void chooseRow(TableView& table, const IndexPath& row)
{
    if (!table.allowsSelection() || table.isEditing())
        return;
    auto keep = table.sharedView();
    // A table's delegate is also its scroll view delegate.
    auto* delegate = dynamic_cast<TableViewDelegate*>(table.delegate());
    std::optional<IndexPath> chosen = delegate ? delegate->willSelectRowAtIndexPath(table, row) : row;
    if (!chosen)
        return;
    auto previous = table.indexPathForSelectedRow();
    table.selectRowAtIndexPath(*chosen, false, TableViewScrollPosition::None);
    if (!delegate)
        return;
    if (previous && *previous != *chosen)
        delegate->didDeselectRowAtIndexPath(table, *previous);
    delegate->didSelectRowAtIndexPath(table, *chosen);
}

void chooseItem(CollectionView& collection, const IndexPath& item)
{
    auto keep = collection.sharedView();
    auto* delegate = collection.delegate();
    if (delegate && !delegate->shouldSelectItemAtIndexPath(collection, item))
        return;
    auto previous = collection.indexPathsForSelectedItems();
    collection.selectItemAtIndexPath(item, false, CollectionViewScrollPosition::None);
    if (!delegate)
        return;
    for (const auto& old : previous) {
        if (old != item)
            delegate->didDeselectItemAtIndexPath(collection, old);
    }
    delegate->didSelectItemAtIndexPath(collection, item);
}

bool isSteppable(const View& view)
{
    return dynamic_cast<const TableView*>(&view) || dynamic_cast<const CollectionView*>(&view)
        || dynamic_cast<const PickerView*>(&view) || dynamic_cast<const DatePicker*>(&view);
}

bool stepWithKey(View& stop, const KeyEvent& event)
{
    if (!plain(event))
        return false;
    auto keep = stop.sharedView();
    if (auto* table = dynamic_cast<TableView*>(&stop))
        return stepTable(*table, event);
    if (auto* collection = dynamic_cast<CollectionView*>(&stop))
        return stepCollection(*collection, event);
    if (auto* datePicker = dynamic_cast<DatePicker*>(&stop))
        return stepDatePicker(*datePicker, event);
    if (auto* picker = dynamic_cast<PickerView*>(&stop))
        return stepPicker(*picker, event);
    if (auto* segments = dynamic_cast<SegmentedControl*>(&stop))
        return stepSegments(*segments, event);
    return false;
}

bool activate(View& stop)
{
    auto keep = stop.sharedView();
    if (auto* table = dynamic_cast<TableView*>(&stop)) {
        auto row = table->indexPathForSelectedRow();
        if (!row)
            return false;
        chooseRow(*table, *row);
        return true;
    }
    if (auto* collection = dynamic_cast<CollectionView*>(&stop)) {
        auto items = collection->indexPathsForSelectedItems();
        if (items.empty())
            return false;
        chooseItem(*collection, items.front());
        return true;
    }
    if (auto* toggle = dynamic_cast<Switch*>(&stop)) {
        if (!toggle->isEnabled())
            return false;
        toggle->setOn(!toggle->isOn(), true);
        toggle->sendActionsForControlEvents(ControlEvents::ValueChanged);
        return true;
    }
    // Text inputs type the key; segmented controls and date pickers change by the arrows.
    if (dynamic_cast<TextField*>(&stop) || dynamic_cast<SegmentedControl*>(&stop) || dynamic_cast<DatePicker*>(&stop))
        return false;
    if (auto* control = dynamic_cast<Control*>(&stop); control && control->isEnabled()) {
        control->sendActionsForControlEvents(ControlEvents::TouchUpInside);
        return true;
    }
    return false;
}

} // namespace ui::detail
