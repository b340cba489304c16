#include "store/detail/CategoryTable.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"

#include "store/CategoryCache.h"
#include "store/RowStamps.h"
#include "store/StoreContext.h"
#include "store/VXDateTimeUtils.h"
#include "store/detail/Fetch.h"
#include "store/detail/InsertRow.h"
#include "store/detail/NewUUID.h"
#include "store/detail/TransactionRows.h"
#include "store/detail/UnitOfWork.h"

namespace store::detail {

namespace {

    const char* entityOf(CategoryKind kind)
    {
        return kind == CategoryKind::Income ? "IncomeCategory" : "ExpenseCategory";
    }

    data::Value optionalInteger(const std::optional<std::int64_t>& value)
    {
        return value ? data::Value(*value) : data::Value();
    }

    std::optional<std::int64_t> integerOrNothing(const data::Object& row, std::string_view key)
    {
        auto value = row.valueForKey(key);
        if (auto integer = value.integer())
            return *integer;
        return std::nullopt;
    }

    // The period of a top-category list: 3 financial year, 2 month, 1 week (each capped at now),
    // 0 the whole day; any other flag the date's day up to the date itself.
    std::pair<base::Date, base::Date> topPeriod(base::Date date, int flag)
    {
        VXDateTimeUtils utils;
        auto capped = ValidateWithCurrentDate::Yes;
        PeriodBounds bounds;
        switch (flag) {
        case 3:
            bounds = utils.getFinancialYearStartEndForDate(date, capped);
            break;
        case 2:
            bounds = utils.getMonthStartEndForDate(date, capped);
            break;
        case 1:
            bounds = utils.getWeekStartDateAndEndDateForDate(date, capped);
            break;
        case 0: {
            // The day ends at now while it runs, like the longer periods: rows booked for later
            // today are not spent yet.
            auto calendar = base::Calendar::current();
            return { calendar.startOfDay(date), std::min(calendar.startOfNextDay(date), base::Clock::now()) };
        }
        default:
            return { base::Calendar::current().startOfDay(date), date };
        }
        return { bounds.startDate, bounds.endDate };
    }

} // namespace

SubCategoryData recordFromRow(const data::Object& row)
{
    SubCategoryData record;
    record.name_ = row.text("name");
    record.recordUUID_ = row.text("recordUUID");
    record.iconIdx_ = integerOrNothing(row, "iconIdx");
    record.modifiedTime_ = row.text("modifiedTime");
    record.unixTimeStamp_ = row.text("unixTimeStamp");
    record.isDelete_ = integerOrNothing(row, "isDelete");
    return record;
}

CategoryTable::CategoryTable(CategoryKind kind)
    : kind_(kind)
    , entity_(entityOf(kind))
{
}

std::vector<CategoryTable::ObjectPtr> CategoryTable::rows(const std::shared_ptr<data::Context>& context) const
{
    return fetchObjects(context, entity_, std::nullopt, { { "name", true } });
}

std::optional<std::vector<CategoryGroupData>> CategoryTable::groups() const
{
    auto rows = fetchObjects(StoreContext::get(), entity_, std::nullopt, { { "category", true }, { "name", true } });
    if (rows.empty())
        return std::nullopt;
    // The rows come sorted by group, so each group is one run of equal group names.
    std::vector<CategoryGroupData> groups;
    for (const auto& row : rows) {
        auto group = row->text("category");
        if (groups.empty() || groups.back().category_ != group)
            groups.push_back({ group, {} });
        if (kind_ == CategoryKind::Expense && row->valueForKey("isDelete").isNull())
            base::trace("subcat " + row->text("name") + ", (null)");
        groups.back().subCategories_.push_back(recordFromRow(*row));
    }
    return groups;
}

CategoryTable::ObjectPtr CategoryTable::get(std::string_view name) const
{
    return fetchFirst(StoreContext::get(), entity_, data::Predicate::format("name == %@", { name }));
}

bool CategoryTable::exists(std::string_view name, const std::shared_ptr<data::Context>& context) const
{
    return fetchFirst(context, entity_, data::Predicate::format("name == %@", { name })) != nullptr;
}

CategoryTable::ObjectPtr CategoryTable::insert(SubCategoryData& record, const std::string& group) const
{
    auto context = StoreContext::get();
    if (!context)
        return nullptr;
    if (!record.iconIdx_)
        record.iconIdx_ = 0;
    ObjectPtr row;
    context->performAndWait([&] {
        row = insertRow(*context, entity_,
            { { "category", group }, { "name", record.name_ }, { "unixTimeStamp", RowStamps::unixTimeStampNow() },
                { "modifiedTime", RowStamps::modifiedTimeNow() }, { "recordUUID", newUUIDText() },
                { "iconIdx", *record.iconIdx_ }, { "isDelete", optionalInteger(record.isDelete_) } });
    });
    return row;
}

base::Status CategoryTable::add(SubCategoryData& record, const std::string& group) const
{
    auto context = StoreContext::get();
    if (!context)
        return base::Status::other("The store has no context");
    base::Status status;
    context->performAndWait([&] {
        if (!insert(record, group)) {
            context->rollback();
            status = base::Status::other("Could not add the category " + record.name_);
            return;
        }
        status = saveOrRollBack(context);
    });
    return status;
}

bool CategoryTable::overwrite(SubCategoryData& record, const std::string& group) const
{
    auto row = get(record.name_);
    if (!row)
        return false;
    if (record.recordUUID_.empty())
        record.recordUUID_ = row->text("recordUUID");
    if (record.modifiedTime_.empty())
        record.modifiedTime_ = row->text("modifiedTime");
    if (record.unixTimeStamp_.empty())
        record.unixTimeStamp_ = row->text("unixTimeStamp");
    row->setValue("category", group);
    row->setValue("name", record.name_);
    row->setValue("modifiedTime", record.modifiedTime_);
    row->setValue("iconIdx", optionalInteger(record.iconIdx_));
    row->setValue("recordUUID", record.recordUUID_);
    row->setValue("unixTimeStamp", record.unixTimeStamp_);
    row->setValue("isDelete", optionalInteger(record.isDelete_));
    return true;
}

std::optional<SubCategoryData> CategoryTable::update(SubCategoryData record, const std::string& group) const
{
    auto context = StoreContext::get();
    if (!context)
        return std::nullopt;
    std::optional<SubCategoryData> result;
    context->performAndWait([&] {
        if (!overwrite(record, group))
            return;
        if (!saveOrRollBack(context).isOk())
            return;
        if (auto row = get(record.name_))
            result = recordFromRow(*row);
    });
    return result;
}

void CategoryTable::remove(const SubCategoryData& record) const
{
    auto row = get(record.name_);
    if (auto context = row ? row->context() : nullptr)
        context->deleteObject(row);
}

base::Status CategoryTable::merge(const std::vector<CategoryGroupData>& groups) const
{
    auto context = StoreContext::get();
    if (!context)
        return base::Status::other("The store has no context");
    base::Status status;
    context->performAndWait([&] {
        // Names present before the merge are updated; all others are added, so a name given
        // twice that the table lacks is added twice. Unread, every name would be added again.
        base::Status error;
        auto present = fetchObjects(context, entity_, std::nullopt, {}, error);
        if (!error.isOk()) {
            status = error.withPrefix("The categories could not be read: ");
            return;
        }
        UnitOfWork unit(context);
        std::set<std::string, std::less<>> existing;
        for (const auto& row : present)
            existing.insert(row->text("name"));
        for (const auto& group : groups) {
            for (auto record : group.subCategories_) {
                if (existing.contains(record.name_))
                    overwrite(record, group.category_);
                else
                    insert(record, group.category_);
            }
        }
        status = unit.commit();
    });
    return status;
}

std::vector<TopReportRecord> CategoryTable::top(
    const ObjectPtr& account, base::Date date, int flag, bool withIcons) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return {};
    auto [start, end] = topPeriod(date, flag);
    const auto& kind = kind_ == CategoryKind::Income ? kIncomeKind : kExpenseKind;
    auto transactions = TransactionRows(kind).fetch(
        context, data::Predicate::format("date >= %@ and date < %@ and account = %@", { start, end, account }), {});
    std::map<std::string, base::Decimal, std::less<>> totals;
    for (const auto& transaction : transactions)
        totals[transaction->text("category")] += transaction->decimal("amount");

    // One record per name, even when the table holds the name twice (CategoryCache's rule).
    const auto side = kind_ == CategoryKind::Income ? TransactionSide::Income : TransactionSide::Expense;
    const auto categories = CategoryCache::shared().table(side, context);
    if (!categories)
        return {};
    std::vector<TopReportRecord> records;
    for (const auto& [name, category] : categories->byName()) {
        auto found = totals.find(name);
        if (found == totals.end() || found->second.isZero())
            continue;
        records.push_back({ name, found->second, withIcons ? category.iconIdx : 0 });
    }
    std::stable_sort(records.begin(), records.end(),
        [](const TopReportRecord& a, const TopReportRecord& b) { return a.value_ > b.value_; });
    return records;
}

void CategoryTable::createDefaults(const std::shared_ptr<data::Context>& context) const
{
    static const char* const kIncomeNames[] = { "Rental Income", "Retirement Plan", "Incentive Stock Options", "Stocks",
        "Salary", "Interest", "Contract", "Freelance" };
    static const char* const kExpenseNames[] = { "Apparel", "Groceries", "Insurance", "Medical", "Other", "Coffee",
        "Breakfast", "Lunch", "Fuel", "Mobile Bill", "Electric Bill" };
    if (!context)
        return;
    context->performAndWait([&] {
        auto insertNamed = [&](const char* name) {
            (void)insertRow(*context, entity_, { { "name", name }, { "recordUUID", newUUIDText() } });
        };
        if (kind_ == CategoryKind::Income) {
            for (auto name : kIncomeNames)
                insertNamed(name);
        } else {
            for (auto name : kExpenseNames)
                insertNamed(name);
        }
        (void)saveOrRollBack(context);
    });
}

namespace {

    const char* transactionEntityOf(CategoryKind kind)
    {
        return kind == CategoryKind::Income ? "Income" : "Expense";
    }

    const char* frequentEntityOf(CategoryKind kind)
    {
        return kind == CategoryKind::Income ? "FrequentIncomeCategoryRecord" : "FrequentExpenseCategoryRecord";
    }

    data::Predicate usesCategory(const std::string& name)
    {
        return data::Predicate::format("category == %@ and isOpeningBalance != 1", { name });
    }

    // The old name's counter follows the category; when the new name has a counter already (left
    // by an older version of a deleted category), the two become one. Changes nothing when the
    // counters cannot be read.
    base::Status moveCounter(const std::shared_ptr<data::Context>& context, CategoryKind kind,
        const std::string& oldName, const std::string& newName, std::int64_t iconIdx)
    {
        base::Status error;
        auto named = [&](const std::string& name) {
            return fetchObjects(
                context, frequentEntityOf(kind), data::Predicate::format("name == %@", { name }), {}, error);
        };
        auto moving = named(oldName);
        if (!error.isOk())
            return error;
        auto staying = newName == oldName ? moving : named(newName);
        if (!error.isOk())
            return error;
        if (staying.empty()) {
            for (const auto& counter : moving) {
                counter->setValue("name", newName);
                counter->setValue("iconIdx", iconIdx);
            }
            return {};
        }
        auto& kept = staying.front();
        kept->setValue("iconIdx", iconIdx);
        if (newName == oldName)
            return {};
        for (const auto& counter : moving) {
            kept->setValue("count", kept->integer("count") + counter->integer("count"));
            if (kept->date("lastAccessedDate") < counter->date("lastAccessedDate"))
                kept->setValue("lastAccessedDate", counter->date("lastAccessedDate"));
            context->deleteObject(counter);
        }
        return {};
    }

} // namespace

RenameOutcome CategoryTable::rename(
    const std::string& oldName, const std::string& newName, std::int64_t iconIdx, RenameTransactions transactions) const
{
    auto context = StoreContext::get();
    if (!context)
        return RenameOutcome::Failed;
    RenameOutcome outcome = RenameOutcome::Failed;
    context->performAndWait([&] {
        // Every read comes before the first change; a failed one fails the rename: a name taken
        // would be given twice, and transactions or a counter left under the old name.
        base::Status error;
        auto row = fetchFirst(context, entity_, data::Predicate::format("name == %@", { oldName }), error);
        if (!error.isOk())
            return;
        if (!row) {
            outcome = RenameOutcome::NotFound;
            return;
        }
        if (newName != oldName) {
            auto taken = fetchFirst(context, entity_, data::Predicate::format("name == %@", { newName }), error);
            if (!error.isOk())
                return;
            if (taken) {
                outcome = RenameOutcome::NameTaken;
                return;
            }
        }
        std::vector<ObjectPtr> renamedTransactions, templates;
        if (transactions == RenameTransactions::Yes && newName != oldName) {
            renamedTransactions = fetchObjects(context, transactionEntityOf(kind_), usesCategory(oldName), {}, error);
            if (!error.isOk())
                return;
            templates = fetchObjects(context, "RecurringTransactions",
                data::Predicate::format(
                    "category == %@ and transactionType == %@", { oldName, std::string(transactionEntityOf(kind_)) }),
                {}, error);
            if (!error.isOk())
                return;
        }
        UnitOfWork unit(context);
        if (!moveCounter(context, kind_, oldName, newName, iconIdx).isOk())
            return;
        auto now = RowStamps::modifiedTimeNow();
        row->setValue("name", newName);
        row->setValue("iconIdx", iconIdx);
        row->setValue("modifiedTime", now);
        if (transactions == RenameTransactions::Yes && newName != oldName) {
            for (const auto& transaction : renamedTransactions) {
                transaction->setValue("category", newName);
                transaction->setValue("modifiedTime", now);
            }
            for (const auto& repeating : templates) {
                repeating->setValue("category", newName);
                repeating->setValue("modifiedTime", now);
            }
        }
        outcome = unit.commit().isOk() ? RenameOutcome::Renamed : RenameOutcome::Failed;
    });
    return outcome;
}

base::Status CategoryTable::removeWithCounter(const std::string& name) const
{
    return performAndSave(StoreContext::get(), [&] {
        auto context = StoreContext::get();
        const auto named = data::Predicate::format("name == %@", { name });
        base::Status error;
        auto rows = fetchObjects(context, entity_, named, {}, error);
        if (!error.isOk())
            return error.withPrefix("The category " + name + " could not be read: ");
        auto counters = fetchObjects(context, frequentEntityOf(kind_), named, {}, error);
        if (!error.isOk())
            return error.withPrefix("The counter of " + name + " could not be read: ");
        for (const auto& row : rows)
            context->deleteObject(row);
        for (const auto& counter : counters)
            context->deleteObject(counter);
        return base::Status::ok();
    });
}

std::int64_t CategoryTable::transactionCount(const std::string& name) const
{
    auto context = StoreContext::get();
    if (!context)
        return 0;
    return static_cast<std::int64_t>(fetchObjects(context, transactionEntityOf(kind_), usesCategory(name), {}).size());
}

CategoryTable::ObjectPtr CategoryTable::addRow(const std::string& name, const std::string& unixTimeStamp,
    const std::string& modifiedTime, const std::string& uuid, const std::shared_ptr<data::Context>& context) const
{
    if (!context)
        return nullptr;
    ObjectPtr row;
    context->performAndWait([&] {
        row = insertRow(*context, entity_,
            { { "name", name }, { "unixTimeStamp", unixTimeStamp }, { "modifiedTime", modifiedTime },
                { "recordUUID", uuid } });
    });
    return row;
}

} // namespace store::detail
