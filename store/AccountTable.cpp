#include "store/AccountTable.h"

#include "store/RowStamps.h"
#include "store/StoreContext.h"
#include "store/detail/Fetch.h"
#include "store/detail/NewUUID.h"
#include "store/detail/UnitOfWork.h"

using store::detail::fetchFirst;
using store::detail::fetchObjects;

std::vector<std::shared_ptr<AccountRecord>> AccountTable::getAll() const
{
    return fetchObjects(StoreContext::get(), "Account", std::nullopt, { { "name", true } });
}

std::shared_ptr<AccountRecord> AccountTable::get(const std::string& accountId) const
{
    return fetchFirst(StoreContext::get(), "Account", data::Predicate::format("(accountId == %@)", { accountId }));
}

bool AccountTable::isExists(const std::string& accountId) const
{
    return get(accountId) != nullptr;
}

std::shared_ptr<AccountRecord> AccountTable::add(const NewAccount& newAccount) const
{
    return store::detail::insertAndSave(StoreContext::get(), "Account",
        { { "name", newAccount.name }, { "currencyCode", newAccount.currencyCode },
            { "isDefault", newAccount.isDefault }, { "creationDate", newAccount.creationDate },
            { "accountId", newAccount.name + store::detail::newUUIDText() },
            { "unixTimeStamp", RowStamps::unixTimeStampNow() }, { "modifiedTime", RowStamps::modifiedTimeNow() } });
}

base::Status AccountTable::saveContext() const
{
    return store::detail::saveOrRollBack(StoreContext::get());
}

base::Status AccountTable::remove(const std::shared_ptr<AccountRecord>& account) const
{
    auto context = StoreContext::get();
    if (!context || !account)
        return base::Status::other("No account to remove");
    return store::detail::performAndSave(context, [&] {
        if (auto row = get(account->text("accountId")))
            context->deleteObject(row);
    });
}
