#pragma once

#include <compare>
#include <string>

namespace ui {

// A row (or item) in a section of a table or collection view. Ordered by section, then row.
// A small value; any thread.
struct IndexPath {
    int section = 0;
    int row = 0;

    static constexpr IndexPath forRow(int row, int section) { return { section, row }; }
    static constexpr IndexPath forItem(int item, int section) { return { section, item }; }
    // Collection views call the row an item.
    constexpr int item() const { return row; }

    std::string description() const { return std::to_string(section) + "." + std::to_string(row); }

    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

} // namespace ui
