#pragma once

#include <optional>
#include <vector>

#include "store/FrequentCategory.h"
#include "store/detail/FrequentCounters.h"

// The use counters of expense categories ("FrequentExpenseCategoryRecord"), behind the frequent-category strips: one
// counter per category name, raised by every saved expense. Works on the app context
// (StoreContext). Every changing operation saves and answers the outcome; a failed save rolls
// the change back. Made per use; any thread. The operations are those of FrequentCounters.
class FrequentExpenseCategoryControl : public store::detail::FrequentCounters {
public:
    FrequentExpenseCategoryControl();

    // Up to 12 categories of the category table, newest modifiedTime first, each with count 0
    // and last use now; nothing when the category table is empty.
    std::optional<std::vector<FrequentCategory>> getFrequentFromExpenseCategory() const;
};
