#include "store/AccountReorderTable.h"

#include "platform/base/Clock.h"

#include "store/RowStamps.h"
#include "store/StoreContext.h"
#include "store/detail/Fetch.h"
#include "store/detail/InsertRow.h"
#include "store/detail/UnitOfWork.h"

using store::detail::fetchFirst;
using store::detail::fetchObjects;

AccountReorderTable::AccountReorderTable()
    : ctx_(StoreContext::get())
{
}

base::Status AccountReorderTable::add(const AccountOrderData& record) const
{
    if (!ctx_)
        return base::Status::other("The store has no context");
    base::Status status;
    ctx_->performAndWait([&] {
        store::detail::UnitOfWork unit(ctx_);
        if (!store::detail::insertRow(*ctx_, "AccountOrderRecord",
                { { "accountId", record.accountId }, { "name", record.name }, { "index", record.index },
                    { "modifiedDate", RowStamps::modifiedTimeNow() } })) {
            status = base::Status::other("Could not add the account order of " + record.name);
            return;
        }
        status = unit.commit();
    });
    return status;
}

base::Status AccountReorderTable::update(const AccountOrderData& record) const
{
    if (!ctx_)
        return base::Status::other("The store has no context");
    base::Status status;
    ctx_->performAndWait([&] {
        auto row = fetchFirst(
            ctx_, "AccountOrderRecord", data::Predicate::format("(accountId == %@)", { record.accountId }));
        if (!row)
            return;
        row->setValue("name", record.name);
        row->setValue("index", record.index);
        row->setValue("modifiedDate", RowStamps::modifiedTimeNow());
        status = store::detail::saveOrRollBack(ctx_);
    });
    return status;
}

base::Status AccountReorderTable::remove(const std::string& accountId) const
{
    return store::detail::performAndSave(ctx_, [&] {
        if (auto row = fetchFirst(ctx_, "AccountOrderRecord", data::Predicate::format("accountId = %@", { accountId })))
            ctx_->deleteObject(row);
    });
}

bool AccountReorderTable::isExist(const std::string& accountId) const
{
    return fetchFirst(ctx_, "AccountOrderRecord", data::Predicate::format("accountId = %@", { accountId })) != nullptr;
}

std::optional<std::vector<AccountOrderData>> AccountReorderTable::getAll() const
{
    auto rows = fetchObjects(ctx_, "AccountOrderRecord", std::nullopt, { { "index", true } });
    if (rows.empty())
        return std::nullopt;
    std::vector<AccountOrderData> records;
    records.reserve(rows.size());
    for (const auto& row : rows)
        records.push_back(
            { row->text("accountId"), row->text("name"), row->integer("index"), row->text("modifiedDate") });
    return records;
}

base::Status AccountReorderTable::saveContext(const std::shared_ptr<data::Context>& context) const
{
    return store::detail::saveOrRollBack(context);
}
