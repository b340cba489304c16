#include "backup/detail/StoreMerger.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Clock.h"

namespace backup::detail {

namespace {

    using ObjectPtr = std::shared_ptr<data::Object>;
    using Key = std::int64_t;

    // The fields of one identity key are joined with a separator that no text of ours holds.
    std::string joinKey(std::initializer_list<std::string> parts)
    {
        std::string key;
        for (const auto& part : parts) {
            key += part;
            key += '\x1f';
        }
        return key;
    }

    std::string dateKey(base::Date date)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", date.timeIntervalSince1970());
        return text;
    }

    // A stamp text ("1768478400") as a number of seconds; 0 when it holds none.
    double stampValue(const std::string& text)
    {
        return std::strtod(text.c_str(), nullptr);
    }

    // Copies every attribute; relationships are the caller's.
    void copyAttributes(const ObjectPtr& from, const ObjectPtr& to)
    {
        for (const auto& attribute : from->entity().attributes())
            to->setValue(attribute.name, from->valueForKey(attribute.name));
    }

    // One merge, steps in dependency order: accounts, templates, transactions, then the tables that
    // stand alone. Runs under the live context's lock.
    class MergePass {
    public:
        MergePass(data::Context& live, data::Context& backup)
            : live_(live)
            , backup_(backup)
            , now_(base::Clock::now())
        {
        }

        base::Status run()
        {
            for (auto step : { &MergePass::accounts, &MergePass::templates, &MergePass::transfers, &MergePass::incomes,
                     &MergePass::expenses, &MergePass::expenseCategories, &MergePass::incomeCategories,
                     &MergePass::expenseCounters, &MergePass::incomeCounters, &MergePass::accountOrder,
                     &MergePass::userDetails }) {
                if (auto status = (this->*step)(); !status)
                    return status;
            }
            return {};
        }

    private:
        std::vector<ObjectPtr> fetch(data::Context& context, const char* entity)
        {
            data::FetchRequest request { entity };
            auto rows = context.executeFetchEx(request, error_);
            return rows;
        }

        ObjectPtr insert(const char* entity)
        {
            auto object = live_.insertNewObject(entity);
            if (!object && error_)
                error_ = base::Status::error(std::string("cannot add a row to ") + entity);
            return object;
        }

        std::string accountIdOf(const ObjectPtr& row, const char* relationship) const
        {
            auto account = row->object(relationship);
            return account ? account->text("accountId") : std::string();
        }

        // The live account that a backup row's account became.
        ObjectPtr liveAccountFor(const ObjectPtr& backupRow, const char* relationship) const
        {
            auto account = backupRow->object(relationship);
            if (!account)
                return nullptr;
            auto found = accounts_.find(account->id());
            return found == accounts_.end() ? nullptr : found->second;
        }

        // 1. Accounts: one per accountId; the copy changed last gives the name and the currency.
        base::Status accounts()
        {
            auto liveRows = fetch(live_, "Account");
            auto backupRows = fetch(backup_, "Account");
            if (!error_)
                return error_;
            std::unordered_map<std::string, ObjectPtr> byId;
            bool hasDefault = false;
            for (const auto& account : liveRows) {
                byId.emplace(account->text("accountId"), account);
                hasDefault = hasDefault || account->integer("isDefault") == 1;
            }
            for (const auto& copy : backupRows) {
                if (auto found = byId.find(copy->text("accountId")); found != byId.end()) {
                    const ObjectPtr& account = found->second;
                    if (stampValue(copy->text("modifiedTime")) > stampValue(account->text("modifiedTime"))) {
                        account->setValue("name", copy->valueForKey("name"));
                        account->setValue("currencyCode", copy->valueForKey("currencyCode"));
                        account->setValue("modifiedTime", copy->valueForKey("modifiedTime"));
                    }
                    accounts_[copy->id()] = account;
                    continue;
                }
                auto account = insert("Account");
                if (!account)
                    return error_;
                copyAttributes(copy, account);
                // The cached totals are counted again from the rows that come along, and the
                // store keeps one default account.
                account->setValue("totalIncome", base::Decimal());
                account->setValue("totalExpense", base::Decimal());
                if (hasDefault)
                    account->setValue("isDefault", 0);
                hasDefault = hasDefault || account->integer("isDefault") == 1;
                accounts_[copy->id()] = account;
                byId.emplace(copy->text("accountId"), account);
            }
            return {};
        }

        std::string templateKey(const ObjectPtr& row) const
        {
            return joinKey({ accountIdOf(row, "account"), row->text("unixTimeStamp"), row->text("transactionType"),
                row->decimal("amount").toString(), row->text("category"), dateKey(row->date("startDate")) });
        }

        // Where both stores hold a template, the later generation date stays, so that rows one
        // copy already generated are not generated again.
        static void keepLaterDate(const ObjectPtr& live, const ObjectPtr& copy, const char* key)
        {
            auto copyDate = copy->valueForKey(key);
            if (copyDate.isNull())
                return;
            auto liveDate = live->valueForKey(key);
            if (liveDate.isNull() || live->date(key) < copy->date(key))
                live->setValue(key, copyDate);
        }

        // 2. Repeating income and expense templates.
        base::Status templates()
        {
            auto liveRows = fetch(live_, "RecurringTransactions");
            auto backupRows = fetch(backup_, "RecurringTransactions");
            if (!error_)
                return error_;
            std::unordered_map<std::string, ObjectPtr> byKey;
            for (const auto& row : liveRows)
                byKey.emplace(templateKey(row), row);
            for (const auto& copy : backupRows) {
                const std::string key = templateKey(copy);
                if (auto found = byKey.find(key); found != byKey.end()) {
                    keepLaterDate(found->second, copy, "lastReccurDate");
                    templates_[copy->id()] = found->second;
                    continue;
                }
                auto row = insert("RecurringTransactions");
                if (!row)
                    return error_;
                copyAttributes(copy, row);
                row->setValue("account", liveAccountFor(copy, "account"));
                templates_[copy->id()] = row;
                byKey.emplace(key, row);
            }
            return {};
        }

        std::string transferKey(const ObjectPtr& row) const
        {
            return joinKey({ accountIdOf(row, "fromAccount"), accountIdOf(row, "toAccount"), row->text("unixTimeStamp"),
                row->decimal("amount").toString(), dateKey(row->date("startDate")) });
        }

        // 3. Repeating transfers between accounts.
        base::Status transfers()
        {
            auto liveRows = fetch(live_, "RecurringAccountTransfer");
            auto backupRows = fetch(backup_, "RecurringAccountTransfer");
            if (!error_)
                return error_;
            std::unordered_map<std::string, ObjectPtr> byKey;
            for (const auto& row : liveRows)
                byKey.emplace(transferKey(row), row);
            for (const auto& copy : backupRows) {
                const std::string key = transferKey(copy);
                if (auto found = byKey.find(key); found != byKey.end()) {
                    keepLaterDate(found->second, copy, "lastRecurringDate");
                    continue;
                }
                auto row = insert("RecurringAccountTransfer");
                if (!row)
                    return error_;
                copyAttributes(copy, row);
                row->setValue("fromAccount", liveAccountFor(copy, "fromAccount"));
                row->setValue("toAccount", liveAccountFor(copy, "toAccount"));
                byKey.emplace(key, row);
            }
            return {};
        }

        std::string transactionKey(const ObjectPtr& row) const
        {
            return joinKey({ accountIdOf(row, "account"), row->text("unixTimeStamp"), row->decimal("amount").toString(),
                dateKey(row->date("date")), row->text("category") });
        }

        // 4. Incomes and expenses. The live rows are counted per key, so a row that the backup
        // holds n times is present n times afterwards, never more.
        base::Status transactions(const char* entity, const char* total)
        {
            auto liveRows = fetch(live_, entity);
            auto backupRows = fetch(backup_, entity);
            if (!error_)
                return error_;
            std::unordered_map<std::string, int> liveCounts;
            liveCounts.reserve(liveRows.size());
            for (const auto& row : liveRows)
                ++liveCounts[transactionKey(row)];
            liveRows.clear();
            std::unordered_map<Key, base::Decimal> added;
            std::unordered_map<Key, ObjectPtr> touched;
            for (const auto& copy : backupRows) {
                auto found = liveCounts.find(transactionKey(copy));
                if (found != liveCounts.end() && found->second > 0) {
                    --found->second;
                    continue;
                }
                auto row = insert(entity);
                if (!row)
                    return error_;
                copyAttributes(copy, row);
                auto account = liveAccountFor(copy, "account");
                row->setValue("account", account);
                if (auto recurring = copy->object("recurring")) {
                    if (auto found = templates_.find(recurring->id()); found != templates_.end())
                        row->setValue("recurring", found->second);
                }
                if (account && row->date("date") < now_) {
                    added[account->id()] += row->decimal("amount");
                    touched[account->id()] = account;
                }
            }
            for (const auto& [key, account] : touched)
                account->setValue(total, account->decimal(total) + added[key]);
            return {};
        }

        base::Status incomes() { return transactions("Income", "totalIncome"); }
        base::Status expenses() { return transactions("Expense", "totalExpense"); }

        // Rows of tables without relationships that are one row per `keyField`: `wins(copy, live)`
        // tells whether the backup's row replaces the live one's values.
        template <typename Wins> base::Status mergeByName(const char* entity, const char* keyField, Wins wins)
        {
            auto liveRows = fetch(live_, entity);
            auto backupRows = fetch(backup_, entity);
            if (!error_)
                return error_;
            std::unordered_map<std::string, ObjectPtr> byKey;
            for (const auto& row : liveRows)
                byKey.emplace(row->text(keyField), row);
            for (const auto& copy : backupRows) {
                if (auto found = byKey.find(copy->text(keyField)); found != byKey.end()) {
                    if (wins(copy, found->second))
                        copyAttributes(copy, found->second);
                    continue;
                }
                auto row = insert(entity);
                if (!row)
                    return error_;
                copyAttributes(copy, row);
                byKey.emplace(copy->text(keyField), row);
            }
            return {};
        }

        // 5. Categories: the row with the greater insert stamp.
        static bool newerCategory(const ObjectPtr& copy, const ObjectPtr& live)
        {
            return stampValue(copy->text("unixTimeStamp")) > stampValue(live->text("unixTimeStamp"));
        }
        base::Status expenseCategories() { return mergeByName("ExpenseCategory", "name", newerCategory); }
        base::Status incomeCategories() { return mergeByName("IncomeCategory", "name", newerCategory); }

        // 6. Use counters: the one used most, then the one used last.
        static bool busierCounter(const ObjectPtr& copy, const ObjectPtr& live)
        {
            if (copy->integer("count") != live->integer("count"))
                return copy->integer("count") > live->integer("count");
            return copy->date("lastAccessedDate") > live->date("lastAccessedDate");
        }
        base::Status expenseCounters() { return mergeByName("FrequentExpenseCategoryRecord", "name", busierCounter); }
        base::Status incomeCounters() { return mergeByName("FrequentIncomeCategoryRecord", "name", busierCounter); }

        // 7. Account order: one row per account id, the one changed last.
        base::Status accountOrder()
        {
            return mergeByName("AccountOrderRecord", "accountId", [](const ObjectPtr& copy, const ObjectPtr& live) {
                return stampValue(copy->text("modifiedDate")) > stampValue(live->text("modifiedDate"));
            });
        }

        // 8. The user-details row: the live one stays; the backup's comes only where there is none.
        base::Status userDetails()
        {
            auto liveRows = fetch(live_, "UserDetails");
            auto backupRows = fetch(backup_, "UserDetails");
            if (!error_)
                return error_;
            if (!liveRows.empty() || backupRows.empty())
                return {};
            auto row = insert("UserDetails");
            if (!row)
                return error_;
            copyAttributes(backupRows.front(), row);
            return {};
        }

        data::Context& live_;
        data::Context& backup_;
        const base::Date now_;
        base::Status error_;
        std::unordered_map<Key, ObjectPtr> accounts_; // backup account key -> live account
        std::unordered_map<Key, ObjectPtr> templates_; // backup template key -> live template
    };

} // namespace

StoreMerger::StoreMerger(std::shared_ptr<data::Context> live, std::shared_ptr<data::Context> backup)
    : live_(std::move(live))
    , backup_(std::move(backup))
{
}

base::Status StoreMerger::merge()
{
    base::Status result;
    live_->performAndWait([&] {
        if (live_->hasChanges()) {
            if (auto status = live_->save(); !status) {
                result = base::Status::error("the unsaved changes could not be saved first: " + status.message());
                return;
            }
        }
        backup_->performAndWait([&] { result = MergePass(*live_, *backup_).run(); });
        if (result)
            result = live_->save();
        if (!result)
            live_->rollback();
    });
    return result;
}

} // namespace backup::detail
