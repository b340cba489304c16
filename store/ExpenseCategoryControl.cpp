#include "store/ExpenseCategoryControl.h"

#include "platform/base/Clock.h"

std::vector<std::string> ExpenseCategoryControl::getDistinctExpenseCategoryFromAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return {};
    data::FetchRequest request { "Expense" };
    request.setPredicate(data::Predicate::format("date < %@ and account = %@", { base::Clock::now(), account }));
    request.setPropertiesToFetch({ "category" });
    request.setReturnsDistinctResults(true);
    base::Status error;
    std::vector<std::string> names;
    for (const auto& result : context->executeDictionaryFetchEx(request, error)) {
        auto found = result.find("category");
        if (found != result.end() && found->second.text())
            names.push_back(*found->second.text());
    }
    return names;
}
