#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace ui::detail {

// The mapping of RowUpdates::mapping, from the batch's lists.
std::optional<std::map<IndexPath, IndexPath>> mapRows(const std::vector<IndexPath>& deleted,
    const std::vector<IndexPath>& inserted, const std::vector<std::pair<IndexPath, IndexPath>>& moved,
    const std::vector<int>& oldCounts, const std::vector<int>& newCounts);

// One batch of row changes to a table, in the terms its data source already reflects: deleted
// and moved-from rows are named by where they were, inserted and moved-to rows by where they
// are now. Unchanged rows keep their order and fill the places left over in their section.
// Each change keeps the animation it was asked with (`Animation` is the table's enum).
template <typename Animation> class RowUpdates {
public:
    void deleteRow(const IndexPath& old, Animation animation)
    {
        deleted_.push_back(old);
        deletions_[old] = animation;
    }
    void insertRow(const IndexPath& now, Animation animation)
    {
        inserted_.push_back(now);
        insertions_[now] = animation;
    }
    void moveRow(const IndexPath& from, const IndexPath& to) { moved_.emplace_back(from, to); }
    bool isEmpty() const { return deleted_.empty() && inserted_.empty() && moved_.empty(); }

    // The animation a deleted (old) or inserted (new) row was asked with.
    std::optional<Animation> deletion(const IndexPath& old) const { return find(deletions_, old); }
    std::optional<Animation> insertion(const IndexPath& now) const { return find(insertions_, now); }
    // The new places of moved rows.
    std::vector<IndexPath> movedTo() const
    {
        std::vector<IndexPath> places;
        for (const auto& [from, to] : moved_)
            places.push_back(to);
        return places;
    }
    bool isAnimated() const { return animated_; }
    void setAnimated() { animated_ = true; }

    // Where each old row went (absent: deleted), given the rows per section before and after.
    // Nothing when the batch does not fit the counts (a row named twice, out of range, or the
    // rows left over not matching the places left over); the table then reloads instead.

    std::optional<std::map<IndexPath, IndexPath>> mapping(
        const std::vector<int>& oldCounts, const std::vector<int>& newCounts) const
    {
        return mapRows(deleted_, inserted_, moved_, oldCounts, newCounts);
    }

private:
    static std::optional<Animation> find(const std::map<IndexPath, Animation>& table, const IndexPath& indexPath)
    {
        auto found = table.find(indexPath);
        return found == table.end() ? std::nullopt : std::optional(found->second);
    }

    std::map<IndexPath, Animation> deletions_;
    std::map<IndexPath, Animation> insertions_;
    bool animated_ = false;
    std::vector<IndexPath> deleted_;
    std::vector<IndexPath> inserted_;
    std::vector<std::pair<IndexPath, IndexPath>> moved_;
};

} // namespace ui::detail
