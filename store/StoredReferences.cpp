#include "store/StoredReferences.h"

#include <memory>
#include <mutex>

#include "platform/data/FetchRequest.h"
#include "platform/data/Predicate.h"

namespace {

// The keys of the rows of `entity` whose `key` is `value`, read from the store.
std::optional<std::vector<std::int64_t>> rowKeys(data::Context& context, const std::string& entity,
    const std::string& key, const std::string& value, base::Status& error)
{
    auto request = data::FetchRequest::make(entity);
    request->setPredicate(data::Predicate::format(key + " == %@", { data::Value(value) }));
    request->setPropertiesToFetch({ data::FetchProperty::rowKey("key") });
    auto rows = context.executeValueRowsFetchEx(*request, error);
    if (!error.isOk())
        return std::nullopt;
    std::vector<std::int64_t> keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (auto number = rows.at(i, 0).integer())
            keys.push_back(*number);
    }
    return keys;
}

std::mutex gHookMutex;
std::shared_ptr<const std::function<void()>> gAfterCheck; // guarded by gHookMutex

// What a check answers once it found what it looked for.
base::Status found()
{
    std::shared_ptr<const std::function<void()>> hook;
    {
        std::lock_guard lock(gHookMutex);
        hook = gAfterCheck;
    }
    if (hook)
        (*hook)();
    return base::Status::ok();
}

base::Status gone(StoredReferences::Missing what, StoredReferences::Missing* missing)
{
    auto refused = StoredReferences::refusal(what);
    if (missing)
        *missing = std::move(what);
    return refused;
}

} // namespace

base::Status StoredReferences::checkAccount(
    data::Context& context, const std::shared_ptr<AccountRecord>& account, Missing* missing)
{
    if (!account)
        return base::Status::other("The transaction has no account");
    base::Status error;
    auto keys = rowKeys(context, "Account", "accountId", account->text("accountId"), error);
    if (!keys)
        return error.withPrefix("The account could not be looked up: ");
    for (auto key : *keys) {
        if (key == account->id())
            return found();
    }
    return gone({ Missing::What::Account, account->text("name") }, missing);
}

base::Status StoredReferences::checkCategory(
    data::Context& context, CategoryKind kind, const std::string& name, Missing* missing)
{
    base::Status error;
    auto keys
        = rowKeys(context, kind == CategoryKind::Income ? "IncomeCategory" : "ExpenseCategory", "name", name, error);
    if (!keys)
        return error.withPrefix("The category could not be looked up: ");
    if (!keys->empty())
        return found();
    return gone({ Missing::What::Category, name }, missing);
}

base::Status StoredReferences::refusal(const Missing& missing)
{
    const char* what = missing.what == Missing::What::Account ? "account" : "category";
    return base::Status::notFound(
        std::string("The ") + what + " \"" + missing.name + "\" was deleted by another program");
}

void StoredReferences::setAfterCheckForTesting(std::function<void()> hook)
{
    std::lock_guard lock(gHookMutex);
    gAfterCheck = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
}
