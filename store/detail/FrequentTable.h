#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "store/FrequentCategory.h"
#include "store/detail/CategoryTable.h"

// The counter table behind FrequentCounters (and so both frequent-category controls). The
// changing operations here do not save; the controls and the write facade decide when.
namespace store::detail {

class FrequentTable {
public:
    explicit FrequentTable(CategoryKind kind);

    std::shared_ptr<data::Object> firstRow(std::string_view name) const;
    void insert(const FrequentCategory& record) const;
    bool update(const FrequentCategory& record) const;
    bool remove(const FrequentCategory& record) const;
    std::optional<FrequentCategory> get(std::string_view name) const;
    // The stored counters, most used first, then most recently used; nothing when none.
    std::optional<std::vector<FrequentCategory>> stored() const;
    // Up to 12 categories, newest modifiedTime first, count 0 and last use now; nothing when
    // the category table is empty.
    std::optional<std::vector<FrequentCategory>> starterList() const;
    std::optional<std::vector<FrequentCategory>> all() const;
    // Raises the name's counter (a new one starts at 1 with the category's icon, or icon 0
    // when the name has no category row). Does not save. Changes nothing, and says why, when the
    // counters cannot be read.
    [[nodiscard]] base::Status raiseCount(const std::string& name) const;
    // Rebuilds the table with one counter per name (the highest count wins), without saving.
    // Changes nothing, and says why, when the counters cannot be read.
    [[nodiscard]] base::Status rebuildWithoutDuplicates() const;

private:
    const CategoryKind kind_;
    const std::string entity_;
};

} // namespace store::detail
