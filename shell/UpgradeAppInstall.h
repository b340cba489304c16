#pragma once

#include <vector>

#include "platform/base/Status.h"

#include "store/CategoryData.h"

// Seeds and tidies the category tables at install and update, and gives every account a place in
// the user's account order at each launch. Holds nothing; the launch makes one per job: the
// account order on the main thread, the category work on a background queue. Any thread.
class UpgradeAppInstall {
public:
    // Every account without an order row gets one, after the existing ones (the accounts
    // subsystem's order rules). Accounts that have a row keep it.
    void initializeAccountOrder() const;

    // Fresh install: the default income groups, then the default expense groups, merged into the
    // tables (names already there take their default group and icon and keep their stamps), each
    // followed by filing groupless categories under "Others".
    void createGroupedCategories() const;
    void createNewIncomeCategories() const;
    void createNewexpenseCategories() const;

    // Update: only the filing of groupless categories under "Others".
    void updateGroupedCategories() const;
    void updateNewIncomeCategories() const;
    void updateNewExpenseCategories() const;

    // Seeds a use counter (count 0) for every category name that has none.
    void createFrequentCategories() const;
    void createFrequentIncomeCategory() const;
    void createFrequentExpenseCategory() const;

    // The default groups, in their order.
    static std::vector<IncomeCategoryData> defaultIncomeGroups();
    static std::vector<ExpenseCategoryData> defaultExpenseGroups();
};
