#include "accounts/AccountReordering.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/base/Log.h"

#include "store/AccountManager.h"
#include "store/RowStamps.h"
#include "store/StoreContext.h"

namespace {

using RowList = std::vector<std::shared_ptr<data::Object>>;

constexpr const char* kEntity = "AccountOrderRecord";

double secondsOf(const std::string& modifiedDate)
{
    return std::strtod(modifiedDate.c_str(), nullptr);
}

// Every record by position, then older writes first, then as stored; nothing when the records
// could not be read (logged). A change that writes stops then: read as "no records", it would
// number or insert them again beside the ones there.
std::optional<RowList> readOrderedRows(const std::shared_ptr<data::Context>& context)
{
    data::FetchRequest request { kEntity };
    request.setSortDescriptors({ { "index", true } });
    base::Status error;
    auto rows = context->executeFetchEx(request, error);
    if (!error.isOk()) {
        base::log("Fetch of the account order failed: " + error.message());
        return std::nullopt;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& left, const auto& right) {
        if (left->integer("index") != right->integer("index"))
            return left->integer("index") < right->integer("index");
        return secondsOf(left->text("modifiedDate")) < secondsOf(right->text("modifiedDate"));
    });
    return rows;
}

// The records for reading only: none when they could not be read.
RowList orderedRows(const std::shared_ptr<data::Context>& context)
{
    return readOrderedRows(context).value_or(RowList());
}

base::Status unreadableOrder()
{
    return base::Status::other("The account order could not be read");
}

AccountOrderData recordOf(const data::Object& row)
{
    return { row.text("accountId"), row.text("name"), row.integer("index"), row.text("modifiedDate") };
}

// Gives the rows the positions 1..n in list order; a row whose position changes is stamped.
void renumber(const RowList& rows)
{
    auto now = RowStamps::modifiedTimeNow();
    for (std::size_t place = 0; place < rows.size(); ++place) {
        auto index = static_cast<std::int64_t>(place + 1);
        if (rows[place]->integer("index") == index)
            continue;
        rows[place]->setValue("index", index);
        rows[place]->setValue("modifiedDate", now);
    }
}

base::Status saveOrRollBack(const std::shared_ptr<data::Context>& context)
{
    auto status = context->save();
    if (!status.isOk()) {
        base::log("Could not save the account order: " + status.message() + "; the change was undone");
        context->rollback();
    }
    return status;
}

// Runs `change` under the context's lock and saves it whole.
// Moves the row at position `from` to position `to` (both from 1) and renumbers the rows 1..n.
base::Status moveRow(RowList& rows, int from, int to)
{
    auto count = static_cast<int>(rows.size());
    if (from < 1 || to < 1 || from > count || to > count)
        return base::Status::other("No account at position " + std::to_string(from < 1 || from > count ? from : to));
    auto moved = rows[static_cast<std::size_t>(from - 1)];
    rows.erase(rows.begin() + (from - 1));
    rows.insert(rows.begin() + (to - 1), moved);
    renumber(rows);
    return base::Status::ok();
}

template <typename Change> base::Status changeAndSave(Change&& change)
{
    auto context = StoreContext::get();
    if (!context)
        return base::Status::other("The store has no context");
    base::Status status;
    context->performAndWait([&] {
        status = change(context);
        if (status.isOk())
            status = saveOrRollBack(context);
    });
    return status;
}

std::shared_ptr<data::Object> insertRecord(const std::shared_ptr<data::Context>& context, const std::string& accountId,
    const std::string& name, std::int64_t index)
{
    auto row = context->insertNewObject(kEntity);
    if (!row)
        return nullptr;
    row->setValue("accountId", accountId);
    row->setValue("name", name);
    row->setValue("index", index);
    row->setValue("modifiedDate", RowStamps::modifiedTimeNow());
    return row;
}

std::shared_ptr<data::Object> firstRowOf(const std::shared_ptr<data::Context>& context, const std::string& accountId)
{
    for (const auto& row : orderedRows(context)) {
        if (row->text("accountId") == accountId)
            return row;
    }
    return nullptr;
}

// The rows to drop so that each account keeps its most recently written record.
RowList surplusRows(const RowList& rows)
{
    std::map<std::string, std::shared_ptr<data::Object>> kept;
    RowList surplus;
    for (const auto& row : rows) {
        auto& keeper = kept[row->text("accountId")];
        if (!keeper) {
            keeper = row;
        } else if (secondsOf(row->text("modifiedDate")) > secondsOf(keeper->text("modifiedDate"))) {
            surplus.push_back(keeper);
            keeper = row;
        } else {
            surplus.push_back(row);
        }
    }
    return surplus;
}

} // namespace

base::Status AccountReordering::setAccountOrderForAllAccounts() const
{
    auto accounts = AccountManager().getAccountList();
    return changeAndSave([&](const std::shared_ptr<data::Context>& context) {
        auto read = readOrderedRows(context);
        if (!read)
            return unreadableOrder();
        const auto& rows = *read;
        std::int64_t last = rows.empty() ? 0 : rows.back()->integer("index");
        for (const auto& account : accounts) {
            auto accountId = account->text("accountId");
            auto has = std::any_of(
                rows.begin(), rows.end(), [&](const auto& row) { return row->text("accountId") == accountId; });
            // An insert the store refuses is reported by the save, which then undoes the rest.
            if (!has)
                insertRecord(context, accountId, account->text("name"), ++last);
        }
        return base::Status::ok();
    });
}

base::Status AccountReordering::appendAccount(const std::string& accountId, const std::string& name) const
{
    return changeAndSave([&](const std::shared_ptr<data::Context>& context) {
        auto rows = readOrderedRows(context);
        if (!rows)
            return unreadableOrder();
        renumber(*rows);
        insertRecord(context, accountId, name, static_cast<std::int64_t>(rows->size()) + 1);
        return base::Status::ok();
    });
}

base::Status AccountReordering::add(const AccountOrderData& record) const
{
    return changeAndSave([&](const std::shared_ptr<data::Context>& context) {
        insertRecord(context, record.accountId, record.name, record.index);
        return base::Status::ok();
    });
}

base::Status AccountReordering::update(const AccountOrderData& record) const
{
    return updateArr({ record });
}

base::Status AccountReordering::updateArr(const std::vector<AccountOrderData>& records) const
{
    return changeAndSave([&](const std::shared_ptr<data::Context>& context) {
        auto now = RowStamps::modifiedTimeNow();
        for (const auto& record : records) {
            auto row = firstRowOf(context, record.accountId);
            if (!row)
                continue;
            row->setValue("name", record.name);
            row->setValue("index", record.index);
            row->setValue("modifiedDate", now);
        }
        return base::Status::ok();
    });
}

base::Status AccountReordering::remove(const std::string& accountId) const
{
    return changeAndSave([&](const std::shared_ptr<data::Context>& context) {
        auto read = readOrderedRows(context);
        if (!read)
            return unreadableOrder();
        auto& rows = *read;
        auto found = std::find_if(
            rows.begin(), rows.end(), [&](const auto& row) { return row->text("accountId") == accountId; });
        if (found == rows.end())
            return base::Status::ok();
        context->deleteObject(*found);
        rows.erase(found);
        renumber(rows);
        return base::Status::ok();
    });
}

bool AccountReordering::isExist(const std::string& accountId) const
{
    auto context = StoreContext::get();
    if (!context)
        return false;
    bool exists = false;
    context->performAndWait([&] { exists = firstRowOf(context, accountId) != nullptr; });
    return exists;
}

std::optional<std::vector<AccountOrderData>> AccountReordering::getAll() const
{
    auto context = StoreContext::get();
    if (!context)
        return std::nullopt;
    std::vector<AccountOrderData> records;
    context->performAndWait([&] {
        for (const auto& row : orderedRows(context))
            records.push_back(recordOf(*row));
    });
    if (records.empty())
        return std::nullopt;
    return records;
}

base::Status AccountReordering::moveAccountIndex(int from, int to) const
{
    return changeAndSave([&](const std::shared_ptr<data::Context>& context) {
        auto read = readOrderedRows(context);
        if (!read)
            return unreadableOrder();
        return moveRow(*read, from, to);
    });
}

base::Status AccountReordering::moveAccountToPlaceOf(const std::string& accountId, const std::string& targetId) const
{
    return changeAndSave([&](const std::shared_ptr<data::Context>& context) {
        auto read = readOrderedRows(context);
        if (!read)
            return unreadableOrder();
        const auto positionOf = [&rows = *read](const std::string& id) {
            auto found
                = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row->text("accountId") == id; });
            return found == rows.end() ? 0 : int(found - rows.begin()) + 1;
        };
        const int from = positionOf(accountId);
        const int to = positionOf(targetId);
        if (from == 0 || to == 0)
            return base::Status::other(
                "The account " + (from == 0 ? accountId : targetId) + " has no place in the order");
        return moveRow(*read, from, to);
    });
}

std::vector<AccountOrderData> AccountReordering::renameAccountIndexes(int start) const
{
    std::vector<AccountOrderData> renumbered;
    auto status = changeAndSave([&](const std::shared_ptr<data::Context>& context) {
        auto read = readOrderedRows(context);
        if (!read)
            return unreadableOrder();
        const auto& rows = *read;
        auto now = RowStamps::modifiedTimeNow();
        for (std::size_t place = static_cast<std::size_t>(std::max(start, 0)); place < rows.size(); ++place) {
            rows[place]->setValue("index", static_cast<std::int64_t>(place + 1));
            rows[place]->setValue("modifiedDate", now);
        }
        for (const auto& row : rows)
            renumbered.push_back(recordOf(*row));
        return base::Status::ok();
    });
    if (!status.isOk())
        return {};
    return renumbered;
}

std::vector<AccountOrderData> AccountReordering::sortArray(std::vector<AccountOrderData> records) const
{
    std::stable_sort(records.begin(), records.end(), [](const auto& left, const auto& right) {
        if (left.index != right.index)
            return left.index < right.index;
        return secondsOf(left.modifiedDate) < secondsOf(right.modifiedDate);
    });
    return records;
}

std::vector<AccountOrderData> AccountReordering::getDuplicateAccountOrder() const
{
    auto context = StoreContext::get();
    if (!context)
        return {};
    std::vector<AccountOrderData> surplus;
    context->performAndWait([&] {
        for (const auto& row : surplusRows(orderedRows(context)))
            surplus.push_back(recordOf(*row));
    });
    return surplus;
}

base::Status AccountReordering::deleteDuplicateAccountOrder() const
{
    return changeAndSave([&](const std::shared_ptr<data::Context>& context) {
        auto read = readOrderedRows(context);
        if (!read)
            return unreadableOrder();
        auto& rows = *read;
        auto surplus = surplusRows(rows);
        for (const auto& row : surplus)
            context->deleteObject(row);
        std::erase_if(rows, [](const auto& row) { return row->isDeleted(); });
        renumber(rows);
        return base::Status::ok();
    });
}

base::Date AccountReordering::convertTimeStampToDateString(double secondsSince1970) const
{
    return base::Date(secondsSince1970);
}

base::Status AccountReordering::saveContext(const std::shared_ptr<data::Context>& context) const
{
    if (!context)
        return base::Status::other("The store has no context");
    base::Status status;
    context->performAndWait([&] { status = saveOrRollBack(context); });
    return status;
}
