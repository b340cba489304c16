#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "store/CategoryData.h"
#include "store/PurseAppModel.h"
#include "store/TopReportRecord.h"
#include "store/TransactionSide.h"

// The data access that ExpenseCategoryControl and IncomeCategoryControl share, for the
// "ExpenseCategory" or the "IncomeCategory" rows: categories by name, with their group, icon and
// stamps. Lists them grouped for the pickers, finds, tests, adds, updates and removes one by name
// (exact, letter case counts), merges a grouped list into the table, and totals the account's
// expenses or incomes per category for the top-category lists. Works on the app context
// (StoreContext). The soft-delete flag is carried but filters nothing. Made per use; holds
// nothing; any thread.
//
// An operation whose name names its side is written once for both sides, side by side; each class
// has only its own side's name.
template <TransactionSide Side> class CategoryControl {
public:
    using RowPtr = std::shared_ptr<data::Object>; // an ExpenseCategory or an IncomeCategory row
    using ContextPtr = std::shared_ptr<data::Context>;
    using AccountPtr = std::shared_ptr<AccountRecord>;
    using TopRecords = std::vector<TopReportRecord>;

    // Every row of the context sorted by name; empty when the fetch fails.
    std::vector<RowPtr> getExpenseCategoryFromContext(const ContextPtr& context) const requires kIsExpense<Side>
    {
        return rows(context);
    }
    std::vector<RowPtr> getIncomeCategoryFromContext(const ContextPtr& context) const requires kIsIncome<Side>
    {
        return rows(context);
    }
    // Every category grouped by group name (groups and names ascending); nothing when the
    // table is empty or the fetch fails.
    std::optional<std::vector<CategoryGroupData>> getAll() const;
    // The first row with exactly that name, or nothing.
    RowPtr get(std::string_view name) const;
    bool isCategoryAlreadyExists(std::string_view name, const ContextPtr& context) const;

    // Inserts a row in the group with a new UUID and fresh stamps (the record's own are not
    // used) and saves. A record without icon index is stored, and left, with 0. No test for an
    // existing name: callers test first.
    [[nodiscard]] base::Status add(SubCategoryData& record, const std::string& group) const;
    // Overwrites the row named like the record (group, icon, flag; a record without UUID or
    // stamps keeps the row's) and saves. Answers the row as read back, or nothing when no row
    // has that name or the save failed.
    std::optional<SubCategoryData> update(SubCategoryData record, const std::string& group) const;
    // Renames a category in place (group, identity and creation stamp kept), gives it the icon, // moves its use
    // counter to the new name and, when asked, renames the category text of the transactions and repeating templates
    // that use the old name; one save. A name another category of this kind has (exactly, letter case counting) is
    // refused.
    RenameOutcome renameCategory(const std::string& oldName, const std::string& newName, std::int64_t iconIdx,
        RenameTransactions transactions) const;
    // Deletes the category and its use counter and saves at once.
    [[nodiscard]] base::Status deleteCategory(const std::string& name) const;
    // How many transactions name the category (opening balances not counted).
    std::int64_t transactionCountForCategory(const std::string& name) const;
    // Deletes the row of the record's name, if any. Does not save.
    void remove(const SubCategoryData& record) const;
    // Merges the groups into the table: names already there are updated, the others added.
    // One save, all or nothing.
    [[nodiscard]] base::Status updateCategoryWithArray(const std::vector<CategoryGroupData>& groups) const;

    // Totals of the account's transactions of this side per category name, largest first, one
    // record per name, categories totalling 0 left out; expense records carry their category's
    // icon, income records icon 0. Period by flag: 0 the date's day, 1 its week, 2 its month, // 3 its financial year,
    // each ending at now when still running; any other flag the date's day up to the date itself. The shorter forms
    // take the financial year of now or of the date.
    TopRecords getTopExpenseCategoryForAccount(const AccountPtr& account) const requires kIsExpense<Side>
    {
        return top(account);
    }
    TopRecords getTopIncomeCategoryForAccount(const AccountPtr& account) const requires kIsIncome<Side>
    {
        return top(account);
    }
    TopRecords getTopExpenseCategoryForAccount(
        const AccountPtr& account, base::Date date) const requires kIsExpense<Side>
    {
        return top(account, date);
    }
    TopRecords getTopIncomeCategoryForAccount(const AccountPtr& account, base::Date date) const requires kIsIncome<Side>
    {
        return top(account, date);
    }
    TopRecords getTopExpenseCategoryForAccount(
        const AccountPtr& account, base::Date date, int dayWeekMonthYearFlag) const requires kIsExpense<Side>
    {
        return top(account, date, dayWeekMonthYearFlag);
    }
    TopRecords getTopIncomeCategoryForAccount(
        const AccountPtr& account, base::Date date, int dayWeekMonthYearFlag) const requires kIsIncome<Side>
    {
        return top(account, date, dayWeekMonthYearFlag);
    }

    [[nodiscard]] base::Status saveContext(const ContextPtr& context) const;
    // Inserts one row per default name with a new UUID only, then saves the context.
    void createDefaultsForContext(const ContextPtr& context) const;
    // Deletes the given row from its context. Does not save.
    void deleteExpenseCategory(const RowPtr& row) const requires kIsExpense<Side> { deleteRow(row); }
    void deleteIncomeCategory(const RowPtr& row) const requires kIsIncome<Side> { deleteRow(row); }
    // Inserts a row with exactly these four values into the context. Does not save.
    RowPtr addExpenseCategoryWithName(const std::string& name, const std::string& unixTimeStamp,
        const std::string& modifiedTime, const std::string& uuid,
        const ContextPtr& context) const requires kIsExpense<Side>
    {
        return addRow(name, unixTimeStamp, modifiedTime, uuid, context);
    }
    RowPtr addIncomeCategoryWithName(const std::string& name, const std::string& unixTimeStamp,
        const std::string& modifiedTime, const std::string& uuid,
        const ContextPtr& context) const requires kIsIncome<Side>
    {
        return addRow(name, unixTimeStamp, modifiedTime, uuid, context);
    }

private:
    std::vector<RowPtr> rows(const ContextPtr& context) const;
    TopRecords top(const AccountPtr& account) const;
    TopRecords top(const AccountPtr& account, base::Date date, int dayWeekMonthYearFlag = 3) const;
    void deleteRow(const RowPtr& row) const;
    RowPtr addRow(const std::string& name, const std::string& unixTimeStamp, const std::string& modifiedTime,
        const std::string& uuid, const ContextPtr& context) const;
};

// Both sides are compiled once, in CategoryControl.cpp.
extern template class CategoryControl<TransactionSide::Income>;
extern template class CategoryControl<TransactionSide::Expense>;
