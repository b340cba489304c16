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
#include "store/TopReportRecord.h"

// The shared body of IncomeCategoryControl and ExpenseCategoryControl.
namespace store::detail {

enum class CategoryKind { Income, Expense };

class CategoryTable {
public:
    using ObjectPtr = std::shared_ptr<data::Object>;

    explicit CategoryTable(CategoryKind kind);

    std::vector<ObjectPtr> rows(const std::shared_ptr<data::Context>& context) const;
    std::optional<std::vector<CategoryGroupData>> groups() const;
    ObjectPtr get(std::string_view name) const;
    bool exists(std::string_view name, const std::shared_ptr<data::Context>& context) const;
    // Inserts without saving; fills a missing icon index of the record with 0.
    ObjectPtr insert(SubCategoryData& record, const std::string& group) const;
    [[nodiscard]] base::Status add(SubCategoryData& record, const std::string& group) const;
    // Overwrites the row named like the record without saving; nothing when there is none.
    bool overwrite(SubCategoryData& record, const std::string& group) const;
    std::optional<SubCategoryData> update(SubCategoryData record, const std::string& group) const;
    void remove(const SubCategoryData& record) const;
    // Gives the category `oldName` the name `newName` and the icon `iconIdx` in place: its group,
    // identity and creation stamp stay, its use counter follows the name, and, when asked, so does
    // the category text of every transaction and repeating template of this kind that used the old
    // name (opening-balance rows excepted). One save. A name another category of this kind has
    // (exactly, letter case counting) is refused.
    RenameOutcome rename(const std::string& oldName, const std::string& newName, std::int64_t iconIdx,
        RenameTransactions transactions) const;
    // Deletes the category `name` and its use counter, and saves at once.
    [[nodiscard]] base::Status removeWithCounter(const std::string& name) const;
    // The number of transactions of this kind whose category text is `name` (opening balances
    // excepted).
    std::int64_t transactionCount(const std::string& name) const;
    [[nodiscard]] base::Status merge(const std::vector<CategoryGroupData>& groups) const;
    std::vector<TopReportRecord> top(const ObjectPtr& account, base::Date date, int flag, bool withIcons) const;
    void createDefaults(const std::shared_ptr<data::Context>& context) const;
    ObjectPtr addRow(const std::string& name, const std::string& unixTimeStamp, const std::string& modifiedTime,
        const std::string& uuid, const std::shared_ptr<data::Context>& context) const;

private:
    const CategoryKind kind_;
    const std::string entity_;
};

SubCategoryData recordFromRow(const data::Object& row);

} // namespace store::detail
