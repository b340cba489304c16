#include "platform/ui/detail/RowUpdates.h"

#include <set>

namespace ui::detail {

namespace {

    bool inRange(const IndexPath& indexPath, const std::vector<int>& counts)
    {
        return indexPath.section >= 0 && indexPath.section < int(counts.size()) && indexPath.row >= 0
            && indexPath.row < counts[std::size_t(indexPath.section)];
    }

} // namespace

std::optional<std::map<IndexPath, IndexPath>> mapRows(const std::vector<IndexPath>& deleted,
    const std::vector<IndexPath>& inserted, const std::vector<std::pair<IndexPath, IndexPath>>& moved,
    const std::vector<int>& oldCounts, const std::vector<int>& newCounts)
{
    if (oldCounts.size() != newCounts.size())
        return std::nullopt;

    // 1. Old rows that leave their place (deleted or moved) and new places that are taken
    //    (inserted or moved to); each may be named once only.
    std::set<IndexPath> leaving;
    std::set<IndexPath> taken;
    for (const auto& old : deleted) {
        if (!inRange(old, oldCounts) || !leaving.insert(old).second)
            return std::nullopt;
    }
    for (const auto& now : inserted) {
        if (!inRange(now, newCounts) || !taken.insert(now).second)
            return std::nullopt;
    }
    std::map<IndexPath, IndexPath> result;
    for (const auto& [from, to] : moved) {
        if (!inRange(from, oldCounts) || !inRange(to, newCounts))
            return std::nullopt;
        if (!leaving.insert(from).second || !taken.insert(to).second)
            return std::nullopt;
        result[from] = to;
    }

    // 2. In each section the rows that stay fill the free places in order.
    for (int section = 0; section < int(oldCounts.size()); ++section) {
        int place = 0;
        auto nextFree = [&] {
            while (place < newCounts[std::size_t(section)] && taken.contains({ section, place }))
                ++place;
            return place;
        };
        for (int row = 0; row < oldCounts[std::size_t(section)]; ++row) {
            if (leaving.contains({ section, row }))
                continue;
            int free = nextFree();
            if (free >= newCounts[std::size_t(section)])
                return std::nullopt; // more rows stay than there are places
            result[{ section, row }] = { section, free };
            ++place;
        }
        if (nextFree() < newCounts[std::size_t(section)])
            return std::nullopt; // places that nothing fills
    }
    return result;
}

} // namespace ui::detail
