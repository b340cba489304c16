#include "backup/detail/StoreMerger.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/Calendar.h"
#include "platform/base/Log.h"

#include "backup/detail/BackupCheck.h"
#include "backup/detail/TextRepair.h"
#include "recurring/RecurringSeries.h"
#include "store/AccountManager.h"
#include "store/RepeatType.h"
#include "store/RowStamps.h"

namespace backup::detail {

namespace {

    using ObjectPtr = std::shared_ptr<data::Object>;
    using Key = std::int64_t;
    constexpr const char* kIdentity = RowStamps::kIdentityKey;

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

    // A row that came without an identity (from an older backup) gets one as it comes in.
    void ensureIdentity(const ObjectPtr& row)
    {
        if (row->text(kIdentity).empty())
            row->setValue(kIdentity, RowStamps::newIdentity());
    }

    // Live rows of one entity looked up by the fields older backups are matched on. A row found is
    // taken, so that a row the backup holds n times matches n live rows, never more.
    class FieldMatch {
    public:
        void add(std::string key, ObjectPtr row) { rows_[std::move(key)].push_back(std::move(row)); }

        // A live row of the key that is not taken yet, or nothing; it is taken.
        ObjectPtr take(const std::string& key)
        {
            auto found = rows_.find(key);
            if (found == rows_.end() || found->second.empty())
                return nullptr;
            auto row = std::move(found->second.back());
            found->second.pop_back();
            return row;
        }

    private:
        std::unordered_map<std::string, std::vector<ObjectPtr>> rows_;
    };

    // One merge, steps in dependency order: accounts, templates, transactions, totals, then the
    // tables that stand alone. Runs under both contexts' locks. The accounts and templates of
    // both stores are held for the whole pass, so that each row's links are answered from memory.
    class MergePass {
    public:
        enum class Kind { Income, Expense };

        MergePass(data::Context& live, data::Context& backup, std::vector<RenamedAccount>& renamed,
            std::size_t& repairedTexts, std::string& totalTooLarge, const StoreMerger::Progress& progress)
            : live_(live)
            , backup_(backup)
            , renamed_(renamed)
            , repairedTexts_(repairedTexts)
            , totalTooLarge_(totalTooLarge)
            , progress_(progress)
        {
        }

        base::Status run()
        {
            static constexpr std::array kSteps = { &MergePass::accounts, &MergePass::templates, &MergePass::transfers,
                &MergePass::incomes, &MergePass::expenses, &MergePass::totals, &MergePass::expenseCategories,
                &MergePass::incomeCategories, &MergePass::expenseCounters, &MergePass::incomeCounters,
                &MergePass::accountOrder, &MergePass::userDetails };
            for (std::size_t step = 0; step < kSteps.size(); ++step) {
                stepShare_ = { double(step) / kSteps.size(), 1.0 / kSteps.size() };
                if (auto status = (this->*kSteps[step])(); !status)
                    return status;
                tell(1);
            }
            return {};
        }

    private:
        // Tells how far the pass is: `within` (0 to 1) of the step that runs.
        void tell(double within)
        {
            if (progress_)
                progress_(stepShare_.first + within * stepShare_.second);
        }

        // Keeps the first failure in error_.
        void note(const base::Status& status)
        {
            if (!status && error_)
                error_ = status;
        }

        std::vector<ObjectPtr> fetch(data::Context& context, const char* entity)
        {
            data::FetchRequest request { entity };
            base::Status error;
            auto rows = context.executeFetchEx(request, error);
            note(error);
            return rows;
        }

        // All the backup's rows of the entity, checked as they are read (BackupCheck.h): a damaged
        // table fails the merge before any of its rows is merged. These tables are held whole, so
        // one with more rows than a person's accounts, categories or templates could come to is
        // refused before it is read.
        std::vector<ObjectPtr> fetchBackup(const char* entity)
        {
            base::Status error;
            auto rows = fetchCheckedRows(backup_, entity, error);
            note(error);
            for (const auto& row : rows)
                repairedTexts_ += repairTexts(*row);
            return rows;
        }

        ObjectPtr insert(const char* entity)
        {
            base::Status failure;
            auto object = live_.insertNewObject(entity, failure);
            // The failure's kind stays: another program's lock, a full disk or a read-only file is
            // told as such.
            if (!object && error_)
                error_ = failure ? base::Status::other(std::string("cannot add a row to ") + entity)
                                 : failure.withPrefix(std::string("cannot add a row to ") + entity + ": ");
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

        // True when a live account other than `self` has the name, ignoring case.
        bool isNameTaken(const std::string& name, const ObjectPtr& self)
        {
            data::FetchRequest request { "Account" };
            request.setPredicate(data::Predicate::format("name ==[c] %@", { name }));
            base::Status error;
            auto accounts = live_.executeFetchEx(request, error);
            // A failed read fails the merge (note); the name is answered as free so that the
            // search for a free one ends there.
            note(error);
            if (!error.isOk())
                return false;
            for (const auto& account : accounts) {
                if (account != self)
                    return true;
            }
            return false;
        }

        // `name`, or when another account has it, the first free "name (2)", "name (3)" ...
        std::string freeName(const std::string& name, const ObjectPtr& self)
        {
            if (!isNameTaken(name, self))
                return name;
            for (int n = 2;; ++n) {
                std::string candidate = name + " (" + std::to_string(n) + ")";
                if (!isNameTaken(candidate, self))
                    return candidate;
            }
        }

        // Gives an account its name from the backup, or a free one; a rename is reported.
        void nameAccount(const ObjectPtr& account, const std::string& name)
        {
            std::string given = freeName(name, account);
            account->setValue("name", given);
            if (given != name) {
                renamed_.push_back({ name, given });
                renamedIds_[account->text("accountId")] = given;
            }
        }

        // How many live rows of `entity` match `predicate`.
        std::int64_t liveCount(const char* entity, const data::Predicate& predicate)
        {
            data::FetchRequest request { entity };
            request.setPredicate(predicate);
            base::Status error;
            auto count = live_.countForFetchRequest(request, error);
            note(error);
            return count.value_or(1);
        }

        // The account a fresh install made by itself ("Home", USD), when it is still as made: never
        // changed (its modifiedTime is its creation time) and holding nothing (no rows, no
        // templates, no transfers). Such an account gives way to a backup's account of its name
        // rather than leaving the backup's data under "Home (2)" beside an empty "Home".
        bool isUntouchedSeededAccount(const ObjectPtr& account)
        {
            const std::string name = account->text("name");
            if (name != "Home" || !account->text("accountId").starts_with("Home"))
                return false;
            const double created = stampValue(account->text("unixTimeStamp")) / 100000.0;
            if (std::abs(stampValue(account->text("modifiedTime")) - created) > 1)
                return false;
            if (!account->decimal("totalIncome").isZero() || !account->decimal("totalExpense").isZero())
                return false;
            const auto owned = data::Predicate::format("account = %@", { account });
            return liveCount("Income", owned) == 0 && liveCount("Expense", owned) == 0
                && liveCount("RecurringTransactions", owned) == 0
                && liveCount("RecurringAccountTransfer",
                       data::Predicate::format("fromAccount = %@ OR toAccount = %@", { account, account }))
                == 0;
        }

        // Removes the live account `seeded` (see isUntouchedSeededAccount); its place in the account
        // order passes to `heir`, the backup's account of its name, so that the heir stands where
        // the seeded account stood and the live order keeps its shape.
        void giveWay(const ObjectPtr& seeded, const ObjectPtr& heir, std::unordered_map<std::string, ObjectPtr>& byId)
        {
            data::FetchRequest request { "AccountOrderRecord" };
            request.setPredicate(data::Predicate::format("accountId == %@", { seeded->text("accountId") }));
            base::Status error;
            bool passed = false;
            for (const auto& row : live_.executeFetchEx(request, error)) {
                if (passed) {
                    live_.deleteObject(row);
                    continue;
                }
                row->setValue("accountId", heir->text("accountId"));
                row->setValue("name", heir->text("name"));
                passed = true;
            }
            note(error);
            byId.erase(seeded->text("accountId"));
            std::erase(liveAccounts_, seeded);
            live_.deleteObject(seeded);
            base::trace("Restore: the empty account \"Home\" made at the first start gives way to the backup's");
        }

        // 1. Accounts: one per accountId; the copy changed last gives the name and the currency.
        base::Status accounts()
        {
            liveAccounts_ = fetch(live_, "Account");
            backupAccounts_ = fetchBackup("Account");
            if (!error_)
                return error_;
            std::unordered_map<std::string, ObjectPtr> byId;
            bool hasDefault = false;
            for (const auto& account : liveAccounts_) {
                byId.emplace(account->text("accountId"), account);
                hasDefault = hasDefault || account->integer("isDefault") == 1;
            }
            for (const auto& copy : backupAccounts_) {
                backupAccountIds_.emplace(copy->id(), copy->text("accountId"));
                if (auto found = byId.find(copy->text("accountId")); found != byId.end()) {
                    const ObjectPtr& account = found->second;
                    if (stampValue(copy->text("modifiedTime")) > stampValue(account->text("modifiedTime"))) {
                        if (copy->text("name") != account->text("name"))
                            nameAccount(account, copy->text("name"));
                        account->setValue("currencyCode", copy->valueForKey("currencyCode"));
                        account->setValue("modifiedTime", copy->valueForKey("modifiedTime"));
                    }
                    accounts_[copy->id()] = account;
                    continue;
                }
                // The account that takes the seeded one's place takes its place as the default too.
                bool takesDefault = false;
                for (const auto& live : std::vector<ObjectPtr>(liveAccounts_)) {
                    if (live->text("name") != copy->text("name") || !isUntouchedSeededAccount(live))
                        continue;
                    if (live->integer("isDefault") == 1) {
                        takesDefault = true;
                        hasDefault = false;
                    }
                    giveWay(live, copy, byId);
                }
                if (!error_)
                    return error_;
                auto account = insert("Account");
                if (!account)
                    return error_;
                copyAttributes(copy, account);
                nameAccount(account, copy->text("name"));
                // The cached totals are counted again from the rows that come along, and the
                // store keeps one default account.
                account->setValue("totalIncome", base::Decimal());
                account->setValue("totalExpense", base::Decimal());
                if (takesDefault)
                    account->setValue("isDefault", 1);
                else if (hasDefault)
                    account->setValue("isDefault", 0);
                hasDefault = hasDefault || account->integer("isDefault") == 1;
                accounts_[copy->id()] = account;
                liveAccounts_.push_back(account);
                byId.emplace(copy->text("accountId"), account);
            }
            return {};
        }

        // Where both stores hold a transfer template, the later booking date stays: the legs it
        // booked are rows of their own and come in by identity, so they are not booked again.
        static void keepLaterDate(const ObjectPtr& live, const ObjectPtr& copy, const char* key)
        {
            auto copyDate = copy->valueForKey(key);
            if (copyDate.isNull())
                return;
            auto liveDate = live->valueForKey(key);
            if (liveDate.isNull() || live->date(key) < copy->date(key))
                live->setValue(key, copyDate);
        }

        // The live row a backup row is, found by identity; a row without one, or one the live
        // store knows only without an identity, by its fields. A live row found by its fields
        // takes the backup's identity, so that the two match by identity from then on.
        template <typename KeyOf>
        ObjectPtr match(const ObjectPtr& copy, std::unordered_map<std::string, ObjectPtr>& byIdentity,
            FieldMatch& anyByFields, FieldMatch& unnamedByFields, KeyOf keyOf)
        {
            const std::string identity = copy->text(kIdentity);
            if (identity.empty())
                return anyByFields.take(keyOf(copy));
            if (auto found = byIdentity.find(identity); found != byIdentity.end())
                return found->second;
            auto row = unnamedByFields.take(keyOf(copy));
            if (row) {
                row->setValue(kIdentity, identity);
                byIdentity.emplace(identity, row);
            }
            return row;
        }

        // The live rows of a template entity, indexed for match().
        template <typename KeyOf>
        void indexTemplates(const std::vector<ObjectPtr>& rows, std::unordered_map<std::string, ObjectPtr>& byIdentity,
            FieldMatch& anyByFields, FieldMatch& unnamedByFields, KeyOf keyOf)
        {
            for (const auto& row : rows) {
                const std::string identity = row->text(kIdentity);
                // A template stays one template: one copy without identity matches it however
                // often it comes.
                anyByFields.add(keyOf(row), row);
                if (identity.empty())
                    unnamedByFields.add(keyOf(row), row);
                else
                    byIdentity.emplace(identity, row);
            }
        }

        std::string templateKey(const ObjectPtr& row) const
        {
            return joinKey({ accountIdOf(row, "account"), row->text("unixTimeStamp"), row->text("transactionType"),
                row->decimal("amount").toString(), row->text("category"), dateKey(row->date("startDate")) });
        }

        // 2. Repeating income and expense templates.
        base::Status templates()
        {
            auto liveRows = fetch(live_, "RecurringTransactions");
            backupTemplates_ = fetchBackup("RecurringTransactions");
            if (!error_)
                return error_;
            auto keyOf = [this](const ObjectPtr& row) { return templateKey(row); };
            std::unordered_map<std::string, ObjectPtr> byIdentity;
            FieldMatch anyByFields, unnamedByFields;
            indexTemplates(liveRows, byIdentity, anyByFields, unnamedByFields, keyOf);
            for (const auto& copy : backupTemplates_) {
                if (auto found = match(copy, byIdentity, anyByFields, unnamedByFields, keyOf)) {
                    // The live store holds this series: its rows and how far it is booked are
                    // the live template's own (see transactions()), so its date stays too.
                    anyByFields.add(keyOf(found), found);
                    templates_[copy->id()] = found;
                    heldSeries_.insert(copy->id());
                    continue;
                }
                auto row = insert("RecurringTransactions");
                if (!row)
                    return error_;
                copyAttributes(copy, row);
                ensureIdentity(row);
                row->setValue("account", liveAccountFor(copy, "account"));
                templates_[copy->id()] = row;
                byIdentity.emplace(row->text(kIdentity), row);
                anyByFields.add(keyOf(row), row);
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
            auto backupRows = fetchBackup("RecurringAccountTransfer");
            if (!error_)
                return error_;
            auto keyOf = [this](const ObjectPtr& row) { return transferKey(row); };
            std::unordered_map<std::string, ObjectPtr> byIdentity;
            FieldMatch anyByFields, unnamedByFields;
            indexTemplates(liveRows, byIdentity, anyByFields, unnamedByFields, keyOf);
            for (const auto& copy : backupRows) {
                if (auto found = match(copy, byIdentity, anyByFields, unnamedByFields, keyOf)) {
                    anyByFields.add(keyOf(found), found);
                    keepLaterDate(found, copy, "lastRecurringDate");
                    continue;
                }
                auto row = insert("RecurringAccountTransfer");
                if (!row)
                    return error_;
                copyAttributes(copy, row);
                ensureIdentity(row);
                row->setValue("fromAccount", liveAccountFor(copy, "fromAccount"));
                row->setValue("toAccount", liveAccountFor(copy, "toAccount"));
                byIdentity.emplace(row->text(kIdentity), row);
                anyByFields.add(keyOf(row), row);
            }
            return {};
        }

        static std::string transactionKey(const std::string& accountId, const std::string& stamp,
            const base::Decimal& amount, base::Date date, const std::string& category)
        {
            return joinKey({ accountId, stamp, amount.toString(), dateKey(date), category });
        }

        std::string transactionKey(const ObjectPtr& row) const
        {
            return transactionKey(accountIdOf(row, "account"), row->text("unixTimeStamp"), row->decimal("amount"),
                row->date("date"), row->text("category"));
        }

        // 4. Incomes and expenses. The backup's rows are read, checked and merged a batch at a
        // time, never as objects and never the whole table at once; the rows to add are written as
        // a batch too. The live rows are read as their identities and amounts; whole rows only
        // where they are to be matched on their fields: every row when the backup has rows
        // without identity, else the live rows that have none.
        base::Status transactions(const char* entity, Kind kind)
        {
            const data::Entity& backupEntity = *backup_.model().entity(entity);
            base::Status error;
            const auto rowCount = backup_.countForFetchRequest(data::FetchRequest(entity), error);
            data::FetchRequest unnamedRequest { entity };
            unnamedRequest.setPredicate(
                data::Predicate::format(std::string(kIdentity) + " == nil OR " + kIdentity + " == ''", {}));
            const auto unnamedCount = backup_.countForFetchRequest(unnamedRequest, error);
            if (!rowCount || !unnamedCount)
                return error.withPrefix("cannot read the backup's " + std::string(entity) + ": ");
            const bool backupHasUnnamed = *unnamedCount > 0;
            seriesDays_.clear();

            std::unordered_set<std::string> identities;
            if (auto status = readLiveRows(entity, kind, identities); !status)
                return status;
            data::FetchRequest liveRequest { entity };
            if (!backupHasUnnamed)
                liveRequest.setPredicate(data::Predicate::format(std::string(kIdentity) + " == nil", {}));
            FieldMatch anyByFields, unnamedByFields;
            for (const auto& row : live_.executeFetchEx(liveRequest, error)) {
                const std::string key = transactionKey(row);
                if (backupHasUnnamed)
                    anyByFields.add(key, row);
                if (row->text(kIdentity).empty())
                    unnamedByFields.add(key, row);
            }
            note(error);
            if (!error_)
                return error_;

            // Every attribute, then the links, in the same order for reading and for writing.
            data::FetchRequest request { entity };
            request.setPropertiesToFetch(transactionColumns(backupEntity));
            std::unordered_map<Key, std::string> accountNames;
            for (const auto& account : backupAccounts_)
                accountNames.emplace(account->id(), account->text("name"));
            TransactionRowsCheck check(backupEntity, std::move(accountNames));

            data::ValueRows added;
            std::size_t done = 0;
            int identity = -1, account = -1, recurring = -1, amount = -1, stamp = -1, date = -1, category = -1;
            auto text = [](const data::Value& value) { return value.text() ? *value.text() : std::string(); };
            auto mergeBatch = [&](const data::ValueRows& read) -> base::Status {
                const auto repaired = repairedTexts(backupEntity, read, repairedTexts_);
                const data::ValueRows& batch = repaired ? *repaired : read;
                if (added.columns.empty()) {
                    added.columns = batch.columns;
                    identity = batch.columnIndex(kIdentity);
                    account = batch.columnIndex("account");
                    recurring = batch.columnIndex("recurring");
                    amount = batch.columnIndex("amount");
                    stamp = batch.columnIndex("unixTimeStamp");
                    date = batch.columnIndex("date");
                    category = batch.columnIndex("category");
                }
                tell(double(done) / double(std::max<std::int64_t>(*rowCount, 1)));
                done += batch.size();
                if (auto status = check.check(batch); !status)
                    return damagedBackup(status);
                const std::size_t width = batch.columns.size();
                added.values.clear();
                for (std::size_t row = 0; row < batch.size(); ++row) {
                    auto at = [&](int column) -> const data::Value& { return batch.at(row, std::size_t(column)); };
                    const Key accountKey = *at(account).integer(); // checked: an account of the backup
                    auto keyOf = [&] {
                        const auto* value = at(date).date();
                        return transactionKey(backupAccountIds_[accountKey], text(at(stamp)), *at(amount).decimal(),
                            value ? *value : base::Date(), text(at(category)));
                    };
                    std::string rowIdentity = text(at(identity));
                    if (rowIdentity.empty()) {
                        if (anyByFields.take(keyOf()))
                            continue;
                        rowIdentity = RowStamps::newIdentity();
                    } else if (identities.count(rowIdentity)) {
                        continue;
                    } else if (auto live = unnamedByFields.take(keyOf())) {
                        live->setValue(kIdentity, rowIdentity);
                        identities.insert(rowIdentity);
                        continue;
                    }
                    const auto* templateKey = at(recurring).integer();
                    // An occurrence of a series the live store holds comes in only where the live
                    // series will not book it itself (see comesBack).
                    if (templateKey && heldSeries_.count(*templateKey)) {
                        const auto& series = templates_.at(*templateKey);
                        if (!comesBack(entity, series, at(date).date()))
                            continue;
                        daysHeld(entity, series).insert(dayOf(*at(date).date()));
                    }
                    const auto liveAccount = accounts_.at(accountKey);
                    ObjectPtr liveTemplate;
                    if (templateKey) {
                        if (auto found = templates_.find(*templateKey); found != templates_.end())
                            liveTemplate = found->second;
                    }
                    for (std::size_t column = 0; column < width; ++column) {
                        if (int(column) == identity)
                            added.values.emplace_back(rowIdentity);
                        else if (int(column) == account)
                            added.values.emplace_back(liveAccount);
                        else if (int(column) == recurring)
                            added.values.emplace_back(liveTemplate);
                        else
                            added.values.push_back(batch.values[row * width + column]);
                    }
                    identities.insert(std::move(rowIdentity));
                    addToSum(liveAccount, kind, *at(amount).decimal(), at(date).date());
                    gainedRows_.emplace(liveAccount.get(), liveAccount);
                }
                if (auto status = live_.insertRows(entity, added); !status)
                    return status.withPrefix(std::string("cannot add the rows of ") + entity + ": ");
                return {};
            };
            constexpr std::size_t kRowsPerBatch = 1000;
            auto status
                = backup_.executeValueRowsFetchInBatches(request, kRowsPerBatch, [&](const data::ValueRows& batch) {
                      note(mergeBatch(batch));
                      return error_.isOk();
                  });
            note(status);
            return error_;
        }

        // The local day of a date, as a number that orders as the days do.
        std::int64_t dayOf(base::Date date) const
        {
            const auto day = calendar_.components(date);
            return std::int64_t(day.year) * 10000 + day.month * 100 + day.day;
        }

        // The days on which the live store holds rows of `entity` of the live series, read once
        // per series and kept up to date as rows of it come in.
        std::unordered_set<std::int64_t>& daysHeld(const char* entity, const ObjectPtr& series)
        {
            auto [found, isNew] = seriesDays_.try_emplace(series.get());
            if (!isNew)
                return found->second;
            data::FetchRequest request { entity };
            request.setPredicate(data::Predicate::format("recurring = %@", { series }));
            request.setPropertiesToFetch({ "date" });
            base::Status error;
            auto rows = live_.executeValueRowsFetchEx(request, error);
            note(error);
            for (std::size_t row = 0; row < rows.size(); ++row) {
                if (const auto* date = rows.at(row, 0).date())
                    found->second.insert(dayOf(*date));
            }
            return found->second;
        }

        // Whether a backup occurrence of a series the live store holds, which the live store
        // lacks by identity, comes in. An occurrence is its series and its day; the live series
        // books its own dates. So it comes in only on a day the live series holds no row, and
        // only where the live series will not book it: dated before its anchor (the rule it had
        // before its last re-anchoring edit), or one of the occurrences of its rule that it has
        // booked already (up to its last booked date, within its end) and that was deleted since.
        // An occurrence the live series booked again under a new identity (an edited amount), or
        // no longer books (a new end, a new repetition), or will book later stays out.
        bool comesBack(const char* entity, const ObjectPtr& series, const base::Date* date)
        {
            if (!date)
                return false;
            const auto& days = daysHeld(entity, series);
            if (!error_ || days.count(dayOf(*date)))
                return false;
            const base::Date lastBooked = series->date("lastReccurDate");
            const base::Date anchor
                = series->valueForKey("startDate").isNull() ? lastBooked : series->date("startDate");
            if (*date < anchor)
                return true;
            if (*date > lastBooked)
                return false;
            if (!series->valueForKey("endDate").isNull() && dayOf(*date) > dayOf(series->date("endDate")))
                return false;
            auto type = RepeatType::fromText(series->text("recurringType")).value_or(RepeatType::None);
            auto rule = RecurringSeries::make(anchor, type);
            if (!rule)
                return false;
            // Its own occurrence, to within the second a stored date may differ by.
            const auto own = rule->firstAfter(date->dateByAddingTimeInterval(-1)).date;
            return std::abs(own.timeIntervalSinceDate(*date)) < 1;
        }

        // The identities the live rows of the entity have, and what each live account's rows of
        // it add up to: one read of the columns needed, in batches.
        base::Status readLiveRows(const char* entity, Kind kind, std::unordered_set<std::string>& identities)
        {
            std::unordered_map<Key, ObjectPtr> accountsByKey;
            for (const auto& account : liveAccounts_)
                accountsByKey.emplace(account->id(), account);
            data::FetchRequest request { entity };
            request.setPropertiesToFetch({ kIdentity, "amount", "account", "date" });
            constexpr std::size_t kRowsPerBatch = 4096;
            auto status
                = live_.executeValueRowsFetchInBatches(request, kRowsPerBatch, [&](const data::ValueRows& rows) {
                      for (std::size_t row = 0; row < rows.size(); ++row) {
                          if (const auto* identity = rows.at(row, 0).text())
                              identities.insert(*identity);
                          const auto* amount = rows.at(row, 1).decimal();
                          const auto* key = rows.at(row, 2).integer();
                          if (!amount || !key)
                              continue;
                          if (auto account = accountsByKey.find(*key); account != accountsByKey.end())
                              addToSum(account->second, kind, *amount, rows.at(row, 3).date());
                      }
                      return true;
                  });
            note(status);
            return error_;
        }

        // Counts a row of the account in its sums: in all of them, and in those of the cached
        // totals when it is dated before the day they count up to.
        void addToSum(const ObjectPtr& account, Kind kind, const base::Decimal& amount, const base::Date* date)
        {
            auto add = [&](std::optional<base::Decimal>& sum) {
                if (sum)
                    sum = sum->adding(amount);
            };
            auto& sums = sums_[account.get()];
            add(kind == Kind::Income ? sums.income : sums.expense);
            if (date && *date < countRowsBefore_)
                add(kind == Kind::Income ? sums.countedIncome : sums.countedExpense);
        }

        base::Status incomes() { return transactions("Income", Kind::Income); }
        base::Status expenses() { return transactions("Expense", Kind::Expense); }

        base::Status totalTooLarge(const ObjectPtr& account)
        {
            totalTooLarge_ = account->text("name");
            return base::Status::refused(
                "the totals of the account \"" + account->text("name") + "\" would pass the largest amount");
        }

        // 5. The cached totals of the accounts that gained rows, counted again by the store's rule
        // (rows dated before the start of tomorrow) from the sums the merge kept of every live
        // and incoming row. All their rows, whatever the date, and those counted must add up
        // within the digits of an amount.
        base::Status totals()
        {
            for (const auto& [key, account] : gainedRows_) {
                const auto& sums = sums_[key];
                if (!sums.income || !sums.expense || !sums.countedIncome || !sums.countedExpense)
                    return totalTooLarge(account);
                account->setValue("totalIncome", *sums.countedIncome);
                account->setValue("totalExpense", *sums.countedExpense);
            }
            return {};
        }

        // Rows of tables without relationships that are one row per `keyField`: `wins(copy, live)`
        // tells whether the backup's row replaces the live one's values.
        template <typename Wins> base::Status mergeByName(const char* entity, const char* keyField, Wins wins)
        {
            auto liveRows = fetch(live_, entity);
            auto backupRows = fetchBackup(entity);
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

        // 6. Categories: the row with the greater insert stamp.
        static bool newerCategory(const ObjectPtr& copy, const ObjectPtr& live)
        {
            return stampValue(copy->text("unixTimeStamp")) > stampValue(live->text("unixTimeStamp"));
        }
        base::Status expenseCategories() { return mergeByName("ExpenseCategory", "name", newerCategory); }
        base::Status incomeCategories() { return mergeByName("IncomeCategory", "name", newerCategory); }

        // 7. Use counters: the one used most, then the one used last.
        static bool busierCounter(const ObjectPtr& copy, const ObjectPtr& live)
        {
            if (copy->integer("count") != live->integer("count"))
                return copy->integer("count") > live->integer("count");
            return copy->date("lastAccessedDate") > live->date("lastAccessedDate");
        }
        base::Status expenseCounters() { return mergeByName("FrequentExpenseCategoryRecord", "name", busierCounter); }
        base::Status incomeCounters() { return mergeByName("FrequentIncomeCategoryRecord", "name", busierCounter); }

        // Order rows by position, older writes first at one position.
        static void sortByPlace(std::vector<ObjectPtr>& rows)
        {
            std::stable_sort(rows.begin(), rows.end(), [](const ObjectPtr& left, const ObjectPtr& right) {
                if (left->integer("index") != right->integer("index"))
                    return left->integer("index") < right->integer("index");
                return stampValue(left->text("modifiedDate")) < stampValue(right->text("modifiedDate"));
            });
        }

        // 8. Account order: the live accounts keep their rows and their order, ahead of the
        // accounts the backup adds, whatever positions and dates the backup's rows hold (else a
        // backup's older row at position 1 put its account before the user's own first one).
        // The added accounts follow in the backup's order: one row per account id, the one
        // changed last, then by position, older writes first. Then positions 1..n (a row whose
        // position changes is stamped, as the account order does); a renamed account's row
        // carries its new name.
        base::Status accountOrder()
        {
            auto rows = fetch(live_, "AccountOrderRecord");
            auto backupRows = fetchBackup("AccountOrderRecord");
            if (!error_)
                return error_;
            sortByPlace(rows);
            std::unordered_set<std::string> liveIds;
            for (const auto& row : rows)
                liveIds.insert(row->text("accountId"));
            std::unordered_map<std::string, ObjectPtr> addedById;
            std::vector<ObjectPtr> added;
            for (const auto& copy : backupRows) {
                const std::string accountId = copy->text("accountId");
                if (liveIds.contains(accountId))
                    continue;
                if (auto found = addedById.find(accountId); found != addedById.end()) {
                    if (stampValue(copy->text("modifiedDate")) > stampValue(found->second->text("modifiedDate")))
                        copyAttributes(copy, found->second);
                    continue;
                }
                auto row = insert("AccountOrderRecord");
                if (!row)
                    return error_;
                copyAttributes(copy, row);
                addedById.emplace(accountId, row);
                added.push_back(row);
            }
            sortByPlace(added);
            rows.insert(rows.end(), added.begin(), added.end());
            const auto now = RowStamps::modifiedTimeNow();
            for (std::size_t place = 0; place < rows.size(); ++place) {
                const auto index = static_cast<std::int64_t>(place + 1);
                if (rows[place]->integer("index") != index) {
                    rows[place]->setValue("index", index);
                    rows[place]->setValue("modifiedDate", now);
                }
                if (auto renamed = renamedIds_.find(rows[place]->text("accountId")); renamed != renamedIds_.end())
                    rows[place]->setValue("name", renamed->second);
            }
            return {};
        }

        // 9. The user-details row: the live one stays; the backup's comes only where there is none.
        base::Status userDetails()
        {
            auto liveRows = fetch(live_, "UserDetails");
            auto backupRows = fetchBackup("UserDetails");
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
        std::vector<RenamedAccount>& renamed_;
        std::size_t& repairedTexts_;
        std::string& totalTooLarge_;
        const StoreMerger::Progress& progress_;
        std::pair<double, double> stepShare_ { 0, 1 }; // where the running step starts, and its share
        base::Status error_;
        std::vector<ObjectPtr> liveAccounts_;
        std::vector<ObjectPtr> backupAccounts_;
        std::vector<ObjectPtr> backupTemplates_;
        std::unordered_map<Key, ObjectPtr> accounts_; // backup account key -> live account
        std::unordered_map<Key, std::string> backupAccountIds_; // backup account key -> its accountId
        std::unordered_map<Key, ObjectPtr> templates_; // backup template key -> live template
        std::unordered_set<Key> heldSeries_; // backup templates that are a live one (see comesBack)
        std::unordered_map<const data::Object*, std::unordered_set<std::int64_t>> seriesDays_; // see daysHeld
        const base::Calendar calendar_;
        std::unordered_map<std::string, std::string> renamedIds_; // accountId -> its new name
        std::unordered_map<const data::Object*, ObjectPtr> gainedRows_; // the live accounts that gained rows
        // What all the rows of each live account add up to, whatever their dates, with those that
        // came in, and those dated before countRowsBefore_; nothing once a sum passes the largest
        // amount.
        struct Sums {
            std::optional<base::Decimal> income = base::Decimal();
            std::optional<base::Decimal> expense = base::Decimal();
            std::optional<base::Decimal> countedIncome = base::Decimal();
            std::optional<base::Decimal> countedExpense = base::Decimal();
        };
        std::unordered_map<const data::Object*, Sums> sums_;
        const base::Date countRowsBefore_ = AccountManager::totalsCountRowsBefore();
    };

} // namespace

StoreMerger::StoreMerger(std::shared_ptr<data::Context> live, std::shared_ptr<data::Context> backup, Progress progress)
    : live_(std::move(live))
    , backup_(std::move(backup))
    , progress_(std::move(progress))
{
}

base::Status StoreMerger::merge()
{
    base::Status result;
    renamed_.clear();
    repairedTexts_ = 0;
    totalTooLarge_.clear();
    live_->performAndWait([&] {
        if (live_->hasChanges()) {
            if (auto status = live_->save(); !status) {
                result = status.withPrefix("the unsaved changes could not be saved first: ");
                return;
            }
        }
        // The pass is told as the first share of the merge, the save as the rest.
        constexpr double kPassShare = 0.7;
        auto passProgress = progress_ ? Progress([this](double done) { progress_(done * kPassShare); }) : Progress();
        backup_->performAndWait([&] {
            result = MergePass(*live_, *backup_, renamed_, repairedTexts_, totalTooLarge_, passProgress).run();
        });
        if (result)
            result = live_->save();
        if (result && progress_)
            progress_(1);
        if (!result) {
            live_->rollback();
            renamed_.clear();
            repairedTexts_ = 0;
        }
    });
    return result;
}

} // namespace backup::detail
