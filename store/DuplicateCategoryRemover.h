#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

// Removes the duplicates that merging a backup store into the live one leaves behind: of the
// category rows sharing a name it keeps the newest (greatest insert stamp), and it rebuilds the
// frequent-category counters with one counter per name. Made per use; holds nothing; any thread.
class DuplicateCategoryRemover {
public:
    // Deletes every "ExpenseCategory", then "IncomeCategory", row whose name another row has,
    // keeping per name the row with the greatest unixTimeStamp compared as a number (a missing
    // or non-numeric stamp loses; of equal stamps the later fetched row stays). Does not save.
    // Deletes nothing, and says so, when either table cannot be read.
    [[nodiscard]] base::Status remove(const std::shared_ptr<data::Context>& context) const;

    // The saved rows of the entity whose `field` value occurs more than once, sorted by the
    // field; nothing when the fetch fails.
    std::optional<std::vector<std::shared_ptr<data::Object>>> getDuplicateFrom(
        const std::string& entity, const std::string& field, const std::shared_ptr<data::Context>& context) const;

    // Rebuilds the frequent-income and then the frequent-expense counters, one counter per name
    // (the one with the highest count, then the latest use). One save for both, all or nothing.
    [[nodiscard]] base::Status removeFrequentCategoryDuplicates() const;
    [[nodiscard]] base::Status removeFreqIncomeCategoryDuplicates() const;
    [[nodiscard]] base::Status removeFreqExpenseCategoryDuplicates() const;
};
