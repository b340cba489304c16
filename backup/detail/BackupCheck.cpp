#include "backup/detail/BackupCheck.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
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

std::string tooManyRows(std::string_view table, std::uint64_t rows)
{
    return "the backup's " + std::string(table) + " holds " + std::to_string(rows) + " rows, more than the "
        + std::to_string(kMaxRowsOfSmallTable) + " such a table may have";
}

namespace {

    using ObjectPtr = std::shared_ptr<data::Object>;

    // How a row names itself in a refusal: its entity and insert stamp.
    std::string describe(const std::string& entity, const std::string& stamp)
    {
        return "a row of " + entity + " (stamp \"" + stamp.substr(0, 40) + "\")";
    }
    std::string describe(const data::Object& row)
    {
        return describe(row.entityName(), row.text("unixTimeStamp"));
    }

    // The dates a backup may hold: the years 1900 to 2200, with a day to spare at either end for
    // the time zones. A row dated outside them (or at no number at all, as an infinity) counts
    // in no period and no total, so it can only come from damage.
    constexpr double kEarliestDate = -2208988800.0 - 86400; // 1900-01-01 00:00 UTC
    constexpr double kLatestDate = 7289654400.0 + 86400; // 2201-01-01 00:00 UTC

    bool isSaneDate(const data::Value& value)
    {
        const auto* date = value.date();
        if (!date)
            return true; // no date: an income or expense needs one (TransactionRowsCheck), others may lack it
        const double seconds = date->timeIntervalSince1970();
        return seconds >= kEarliestDate && seconds < kLatestDate; // false for NaN too
    }

    // A date stored as something other than a number (a text such as "yesterday") reads as NaN.
    std::string insaneDate(const std::string& row, const std::string& column, const data::Value& value)
    {
        if (std::isnan(value.date()->timeIntervalSince1970()))
            return row + " holds a date that is not a number (" + column + ")";
        return row + " is dated outside the years 1900 to 2200 (" + column + ")";
    }

    base::Status checkDates(const data::Entity& entity, const data::Object& row)
    {
        for (const auto& attribute : entity.attributes()) {
            if (attribute.type != data::AttributeType::Date)
                continue;
            if (auto value = row.valueForKey(attribute.name); !isSaneDate(value))
                return base::Status::other(insaneDate(describe(row), attribute.name, value));
        }
        return {};
    }

    base::Status checkTexts(const data::Entity& entity, const data::Object& row)
    {
        for (const auto& attribute : entity.attributes()) {
            if (attribute.type != data::AttributeType::Text)
                continue;
            auto value = row.valueForKey(attribute.name);
            if (value.text() && value.text()->size() > kMaxTextSize)
                return base::Status::other(oversizedText(entity.name(), attribute.name, value.text()->size()));
        }
        return {};
    }

    base::Status checkAccounts(const std::vector<ObjectPtr>& rows)
    {
        std::unordered_set<std::string> ids;
        for (const auto& account : rows) {
            if (!ids.insert(account->text("accountId")).second)
                return base::Status::other(
                    "two accounts of the backup share the id \"" + account->text("accountId") + "\"");
        }
        return {};
    }

    base::Status checkLinks(const std::vector<ObjectPtr>& rows, std::initializer_list<const char*> links)
    {
        for (const auto& row : rows) {
            for (const char* link : links) {
                if (!row->object(link))
                    return base::Status::other(describe(*row) + " has no account (" + link + ")");
            }
            if (row->valueForKey("amount").isNull())
                return base::Status::other(describe(*row) + " has no amount");
        }
        return {};
    }

} // namespace

base::Status checkRows(const data::Entity& entity, const std::vector<std::shared_ptr<data::Object>>& rows)
{
    for (const auto& row : rows) {
        if (auto status = checkTexts(entity, *row); !status)
            return status;
        if (auto status = checkDates(entity, *row); !status)
            return status;
    }
    const std::string& name = entity.name();
    if (name == "Account")
        return checkAccounts(rows);
    if (name == "RecurringTransactions")
        return checkLinks(rows, { "account" });
    if (name == "RecurringAccountTransfer")
        return checkLinks(rows, { "fromAccount", "toAccount" });
    return {};
}

TransactionRowsCheck::TransactionRowsCheck(
    const data::Entity& entity, std::unordered_map<std::int64_t, std::string> accountNames)
    : entity_(entity)
    , accountNames_(std::move(accountNames))
{
}

base::Status TransactionRowsCheck::check(const data::ValueRows& rows)
{
    std::vector<std::pair<int, const std::string*>> texts; // column, attribute name
    std::vector<std::pair<int, const std::string*>> dates;
    for (const auto& attribute : entity_.attributes()) {
        if (attribute.type == data::AttributeType::Text)
            texts.emplace_back(rows.columnIndex(attribute.name), &attribute.name);
        if (attribute.type == data::AttributeType::Date)
            dates.emplace_back(rows.columnIndex(attribute.name), &attribute.name);
    }
    const int account = rows.columnIndex("account");
    const int amount = rows.columnIndex("amount");
    const int date = rows.columnIndex("date");
    const int stamp = rows.columnIndex("unixTimeStamp");
    if (account < 0 || amount < 0 || date < 0 || stamp < 0)
        return base::Status::other("the rows of " + entity_.name() + " come without their account, amount or date");
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const auto& [column, name] : texts) {
            const auto* text = column < 0 ? nullptr : rows.at(row, std::size_t(column)).text();
            if (text && text->size() > kMaxTextSize)
                return base::Status::other(oversizedText(entity_.name(), *name, text->size()));
        }
        auto describeRow = [&] {
            const auto* text = rows.at(row, std::size_t(stamp)).text();
            return describe(entity_.name(), text ? *text : std::string());
        };
        for (const auto& [column, name] : dates) {
            if (column >= 0 && !isSaneDate(rows.at(row, std::size_t(column))))
                return base::Status::other(insaneDate(describeRow(), *name, rows.at(row, std::size_t(column))));
        }
        // An income or expense without a date counts in no period and no total, and shows nowhere.
        if (rows.at(row, std::size_t(date)).isNull())
            return base::Status::other(describeRow() + " has no date (date)");
        const auto* key = rows.at(row, std::size_t(account)).integer();
        const auto owner = key ? accountNames_.find(*key) : accountNames_.end();
        if (owner == accountNames_.end())
            return base::Status::other(describeRow() + " has no account (account)");
        const auto* value = rows.at(row, std::size_t(amount)).decimal();
        if (!value)
            return base::Status::other(describeRow() + " has no amount");
        auto& total = totals_[*key];
        auto sum = total.adding(*value);
        if (!sum)
            return base::Status::other(std::string("the ") + (entity_.name() == "Income" ? "incomes" : "expenses")
                + " of the backup's account \"" + owner->second + "\" add up to more than an amount can hold");
        total = *sum;
    }
    return {};
}

std::vector<std::shared_ptr<data::Object>> fetchCheckedRows(
    data::Context& backup, const char* entity, base::Status& error)
{
    const auto count = backup.countForFetchRequest(data::FetchRequest(entity), error);
    if (!count)
        return {};
    if (*count > std::int64_t(kMaxRowsOfSmallTable)) {
        error = base::Status::damaged("the backup is damaged: " + tooManyRows(entity, std::uint64_t(*count)));
        return {};
    }
    auto rows = backup.executeFetchEx(data::FetchRequest(entity), error);
    if (!error)
        return {};
    if (auto status = checkRows(*backup.model().entity(entity), rows); !status) {
        error = damagedBackup(status);
        return {};
    }
    return rows;
}

std::vector<data::FetchProperty> transactionColumns(const data::Entity& entity)
{
    std::vector<data::FetchProperty> columns;
    for (const auto& attribute : entity.attributes())
        columns.emplace_back(attribute.name);
    columns.emplace_back("account");
    columns.emplace_back("recurring");
    return columns;
}

base::Status damagedBackup(const base::Status& reason)
{
    return base::Status::damaged("the backup is damaged: " + reason.message());
}

base::Status checkBackupFile(const std::filesystem::path& path, const data::Model& model)
{
    if (auto status = data::Store::checkFile(path, model); !status)
        return status;
    // No value may be larger than a text may be. This is looked for before any row is read: the
    // rows are checked as they are read, and a huge value would be read with its row.
    std::optional<data::Store::OversizedValue> oversized;
    if (auto status = data::Store::findOversizedValue(path, kMaxTextSize, oversized); !status)
        return status;
    if (oversized)
        return base::Status::damaged(
            "the backup is damaged: " + oversizedText(oversized->table, oversized->column, oversized->bytes));
    return {};
}

base::Status checkBackupRows(data::Context& backup)
{
    base::Status result;
    backup.performAndWait([&] {
        std::vector<std::shared_ptr<data::Object>> accounts;
        for (const char* table : kTablesHeldWhole) {
            auto rows = fetchCheckedRows(backup, table, result);
            if (!result)
                return;
            if (std::string_view(table) == "Account")
                accounts = std::move(rows);
        }
        std::unordered_map<std::int64_t, std::string> accountNames;
        for (const auto& account : accounts)
            accountNames.emplace(account->id(), account->text("name"));
        for (const char* table : { "Income", "Expense" }) {
            const auto& entity = *backup.model().entity(table);
            TransactionRowsCheck check(entity, accountNames);
            data::FetchRequest request { table };
            request.setPropertiesToFetch(transactionColumns(entity));
            base::Status failed;
            constexpr std::size_t kRowsPerCheck = 1000;
            auto status
                = backup.executeValueRowsFetchInBatches(request, kRowsPerCheck, [&](const data::ValueRows& batch) {
                      failed = check.check(batch);
                      return failed.isOk();
                  });
            if (!failed) {
                result = damagedBackup(failed);
                return;
            }
            if (!status) {
                result = status;
                return;
            }
        }
    });
    return result;
}

} // namespace backup::detail
