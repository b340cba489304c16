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

// The shared body of FrequentExpenseCategoryControl and FrequentIncomeCategoryControl: the use
// counters of one kind of category, on the app context (StoreContext). Every changing operation
// saves and answers the outcome; a failed save rolls the change back. Made per use; any thread.
namespace store::detail {

class FrequentCounters {
public:
    // Raises the name's counter by one and sets its last use to now; a name without a counter
    // gets one at 1 with the category's icon (0 when the name has no category row).
    [[nodiscard]] base::Status updateCount(const std::string& name) const;
    // Stores a new counter from the record (no test for an existing name).
    [[nodiscard]] base::Status insert(const FrequentCategory& record) const;
    // Overwrites the first counter of the record's name; nothing happens when there is none.
    [[nodiscard]] base::Status update(const FrequentCategory& record) const;
    // Deletes the first counter of the record's name, if any.
    [[nodiscard]] base::Status remove(const FrequentCategory& record) const;
    bool isExist(std::string_view name) const;
    std::optional<FrequentCategory> get(std::string_view name) const;
    // The counters, most used first, then most recently used. An empty table answers the
    // starter list instead (not stored); nothing when the category table is empty too.
    std::optional<std::vector<FrequentCategory>> getAll() const;
    [[nodiscard]] base::Status saveContext(const std::shared_ptr<data::Context>& context) const;

protected:
    explicit FrequentCounters(CategoryKind kind);

    // Up to 12 categories of the category table, newest modifiedTime first, each with count 0
    // and last use now; nothing when the category table is empty.
    std::optional<std::vector<FrequentCategory>> starterList() const;

private:
    const CategoryKind kind_;
};

} // namespace store::detail
