#include "backup/detail/BackupCheck.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/Decimal.h"

namespace backup::detail {

std::string oversizedText(std::string_view table, std::string_view column, std::uint64_t bytes)
{
    return "the backup's " + std::string(table) + "." + std::string(column) + " holds " + std::to_string(bytes)
        + " bytes, more than the " + std::to_string(kMaxTextSize) + " a text may have";
}

namespace {

    using ObjectPtr = std::shared_ptr<data::Object>;

    // How a row names itself in a refusal: its entity and insert stamp.
    std::string describe(const data::Object& row)
    {
        return "a row of " + row.entityName() + " (stamp \"" + row.text("unixTimeStamp").substr(0, 40) + "\")";
    }

    base::Status checkTexts(const data::Entity& entity, const data::Object& row)
    {
        for (const auto& attribute : entity.attributes()) {
            if (attribute.type != data::AttributeType::Text)
                continue;
            auto value = row.valueForKey(attribute.name);
            if (value.text() && value.text()->size() > kMaxTextSize)
                return base::Status::error(oversizedText(entity.name(), attribute.name, value.text()->size()));
        }
        return {};
    }

    base::Status checkAccounts(const std::vector<ObjectPtr>& rows)
    {
        std::unordered_set<std::string> ids;
        for (const auto& account : rows) {
            if (!ids.insert(account->text("accountId")).second)
                return base::Status::error(
                    "two accounts of the backup share the id \"" + account->text("accountId") + "\"");
        }
        return {};
    }

    base::Status checkLinks(const std::vector<ObjectPtr>& rows, std::initializer_list<const char*> links)
    {
        for (const auto& row : rows) {
            for (const char* link : links) {
                if (!row->object(link))
                    return base::Status::error(describe(*row) + " has no account (" + link + ")");
            }
            if (row->valueForKey("amount").isNull())
                return base::Status::error(describe(*row) + " has no amount");
        }
        return {};
    }

    base::Status checkTransactions(const std::vector<ObjectPtr>& rows, bool incomes)
    {
        if (auto status = checkLinks(rows, { "account" }); !status)
            return status;
        std::unordered_map<const data::Object*, base::Decimal> totals;
        for (const auto& row : rows) {
            auto account = row->object("account");
            auto& total = totals[account.get()];
            auto sum = total.adding(row->decimal("amount"));
            if (!sum)
                return base::Status::error(std::string("the ") + (incomes ? "incomes" : "expenses")
                    + " of the backup's account \"" + account->text("name")
                    + "\" add up to more than an amount can hold");
            total = *sum;
        }
        return {};
    }

} // namespace

base::Status checkRows(const data::Entity& entity, const std::vector<std::shared_ptr<data::Object>>& rows)
{
    for (const auto& row : rows) {
        if (auto status = checkTexts(entity, *row); !status)
            return status;
    }
    const std::string& name = entity.name();
    if (name == "Account")
        return checkAccounts(rows);
    if (name == "Income" || name == "Expense")
        return checkTransactions(rows, name == "Income");
    if (name == "RecurringTransactions")
        return checkLinks(rows, { "account" });
    if (name == "RecurringAccountTransfer")
        return checkLinks(rows, { "fromAccount", "toAccount" });
    return {};
}

} // namespace backup::detail
