#include "store/detail/BalanceDay.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/NoDestructor.h"

#include "store/detail/Fetch.h"
#include "store/detail/TransactionRows.h"
#include "store/detail/UnitOfWork.h"

namespace store::detail {

namespace {

    // The boundary of each context's totals, and whether the totals were summed in that context
    // (a boundary taken for a first insert or deletion is kept, but the totals in the file may
    // be of any day until they are summed), with what of the rows they have counted. Guarded by
    // the mutex.
    struct Boundary {
        std::weak_ptr<const data::Context> context;
        const data::Context* key = nullptr;
        base::Date boundary;
        bool summed = false;
        // What the totals have counted of the rows; none until the totals are known to be the
        // rows' sums in this context (summed, or carried from a file nobody else wrote since).
        std::optional<FoldedRows> folded;
        std::optional<FoldReport> lastFold;
        // The store file the totals were brought up to date in (data::Store::fileGeneration()):
        // nothing of this is known of a file another program put in its place.
        std::uint64_t fileGeneration = 0;
    };
    struct Remembered {
        std::mutex mutex;
        std::vector<Boundary> boundaries;

        // The entry of `context`, or nullptr; forgets the entries of contexts that are gone, and
        // the context's entry when its store has taken up another file since.
        Boundary* find(const data::Context& context)
        {
            const std::uint64_t generation = context.store() ? context.store()->fileGeneration() : 0;
            std::erase_if(boundaries, [&](const Boundary& entry) {
                return entry.context.expired() || (entry.key == &context && entry.fileGeneration != generation);
            });
            for (auto& entry : boundaries) {
                if (entry.key == &context)
                    return &entry;
            }
            return nullptr;
        }
    };

    Remembered& remembered()
    {
        static base::NoDestructor<Remembered> shared;
        return *shared;
    }

    std::optional<Boundary> rememberedFor(const data::Context& context)
    {
        auto& state = remembered();
        std::lock_guard lock(state.mutex);
        if (auto* entry = state.find(context))
            return *entry;
        return std::nullopt;
    }

    void remember(const std::shared_ptr<const data::Context>& context, base::Date boundary, bool summed,
        std::optional<FoldedRows> folded = std::nullopt, std::optional<FoldReport> fold = std::nullopt)
    {
        auto& state = remembered();
        std::lock_guard lock(state.mutex);
        auto* entry = state.find(*context);
        if (!entry) {
            state.boundaries.push_back({ context, context.get(), boundary, summed, {}, {},
                context->store() ? context->store()->fileGeneration() : 0 });
            entry = &state.boundaries.back();
        }
        entry->boundary = boundary;
        entry->summed = summed;
        entry->folded = std::move(folded);
        if (fold)
            entry->lastFold = std::move(fold);
    }

    // The accounts whose totals are set; a failed read fails the whole update, which would else
    // save the new boundary over totals never moved to it.
    base::Status readAccounts(
        const std::shared_ptr<data::Context>& context, std::vector<std::shared_ptr<data::Object>>& accounts)
    {
        base::Status error;
        accounts = fetchObjects(context, "Account", std::nullopt, {}, error);
        if (!error.isOk())
            return error.withPrefix("The accounts could not be read: ");
        return {};
    }

    // A new value of one account's cached total, set only once every one of them is summed.
    struct NewTotal {
        std::shared_ptr<data::Object> account;
        std::string_view key;
        base::Decimal total;
    };

    // Sets every account's totals to what `totalOf` answers for the account and the kind, or
    // none of them when one of those sums cannot be read: a failed sum taken for 0 would be
    // saved as the account's total.
    base::Status setTotals(const std::shared_ptr<data::Context>& context,
        const std::function<base::Decimal(const std::shared_ptr<data::Object>&, const TransactionKind&, base::Status&)>&
            totalOf)
    {
        std::vector<std::shared_ptr<data::Object>> accounts;
        if (auto status = readAccounts(context, accounts); !status.isOk())
            return status;
        std::vector<NewTotal> totals;
        for (const auto& account : accounts) {
            for (const auto* kind : { &kIncomeKind, &kExpenseKind }) {
                base::Status error;
                auto total = totalOf(account, *kind, error);
                if (!error.isOk())
                    return error.withPrefix("The totals of " + account->text("name") + " could not be summed: ");
                totals.push_back({ account, kind->totalKey, total });
            }
        }
        for (const auto& total : totals) {
            if (total.account->decimal(total.key) != total.total)
                total.account->setValue(total.key, total.total);
        }
        return {};
    }

    // The sum of the account's rows dated in [from, to).
    base::Decimal sumBetween(const TransactionKind& kind, const std::shared_ptr<data::Object>& account, base::Date from,
        base::Date to, base::Status& error)
    {
        return TransactionRows(kind).sumForAccount(account,
            data::Predicate::format("date >= %@ AND date < %@ AND account = %@", { from, to, account }), error);
    }

    // Moves the totals from the boundary `from` to `to`: adds the rows that fell due, or takes off
    // those no longer due when the clock went back.
    base::Status carry(const std::shared_ptr<data::Context>& context, base::Date from, base::Date to)
    {
        return setTotals(context,
            [&](const std::shared_ptr<data::Object>& account, const TransactionKind& kind, base::Status& error) {
                auto total = account->decimal(kind.totalKey);
                if (from < to)
                    return total + sumBetween(kind, account, from, to, error);
                return total - sumBetween(kind, account, to, from, error);
            });
    }

    // The boundary saved in the file with the totals, when the file is trusted to hold the totals
    // that go with it: it was closed cleanly since (a file that was not is checked on open, and
    // its totals are summed afresh once).
    std::optional<base::Date> savedBoundary(const std::shared_ptr<data::Context>& context)
    {
        if (!context->store() || context->store()->wasCheckedOnOpen())
            return std::nullopt;
        auto row = fetchFirst(context, "BalanceDay", std::nullopt);
        if (!row)
            return std::nullopt;
        auto value = row->valueForKey("countsRowsBefore");
        if (const auto* date = value.date())
            return *date;
        return std::nullopt;
    }

    // Sets `boundary` in the file's one row for it, to be saved with the totals. Fails when the
    // row cannot be made (another connection holds the store's write lock).
    base::Status setBoundary(const std::shared_ptr<data::Context>& context, base::Date boundary)
    {
        // Unread, the row would be taken for missing and a second one made.
        base::Status error;
        auto rows = fetchObjects(context, "BalanceDay", std::nullopt, {}, error);
        if (!error.isOk())
            return error.withPrefix("The balance day could not be read: ");
        if (rows.empty()) {
            base::Status error;
            auto row = context->insertNewObject("BalanceDay", error);
            if (!row)
                return error;
            rows.push_back(row);
        }
        const auto saved = rows.front()->valueForKey("countsRowsBefore"); // kept: date() points into it
        if (!saved.date() || *saved.date() != boundary)
            rows.front()->setValue("countsRowsBefore", boundary);
        for (std::size_t extra = 1; extra < rows.size(); ++extra)
            context->deleteObject(rows[extra]);
        return {};
    }

    // Sets the boundary beside the totals and saves both; on failure nothing of them stays.
    base::Status saveWithBoundary(const std::shared_ptr<data::Context>& context, base::Date boundary)
    {
        UnitOfWork unit(context);
        if (auto status = setBoundary(context, boundary); !status)
            return status;
        return unit.commit();
    }

    // The remembered boundary of `context`, or the one saved in its file (which counts as summed,
    // with nothing known yet of what the totals counted).
    std::optional<Boundary> knownBoundary(const std::shared_ptr<data::Context>& context)
    {
        if (auto known = rememberedFor(*context))
            return known;
        if (auto saved = savedBoundary(context)) {
            remember(context, *saved, true);
            return rememberedFor(*context);
        }
        return std::nullopt;
    }

    base::Status sumAfresh(const std::shared_ptr<data::Context>& context, base::Date to)
    {
        return setTotals(context,
            [&](const std::shared_ptr<data::Object>& account, const TransactionKind& kind, base::Status& error) {
                return TransactionRows(kind).sumForAccount(
                    account, data::Predicate::format("date < %@ AND account = %@", { to, account }), error);
            });
    }

    // Whether the totals are brought up to date already: summed, at the current boundary, with
    // nothing written elsewhere since they were last folded. Under the context's lock.
    bool isCurrent(const std::shared_ptr<data::Context>& context)
    {
        auto known = knownBoundary(context);
        return known && known->summed && known->folded
            && known->boundary == base::Calendar::current().startOfNextDay(base::Clock::now())
            && TotalsFold::isCurrent(context, *known->folded);
    }

    // Forgets the context's own inserted rows once what was folded is saved: the marks are above
    // them now.
    void forgetOwnKeys(const std::shared_ptr<data::Context>& context)
    {
        for (const auto* kind : { &kIncomeKind, &kExpenseKind })
            context->forgetSavedInsertKeys(kind->entity);
    }

    // Sums afresh up to `to`, notes that every row is counted, and saves; under the write lock.
    base::Status sumAndSave(const std::shared_ptr<data::Context>& context, base::Date to)
    {
        // A failed sum sets no total, and a failed save undoes its unit: nothing else of the
        // context's is rolled back here.
        FoldedRows counted;
        base::Status status = sumAfresh(context, to);
        if (status.isOk())
            status = TotalsFold::counted(context, counted);
        if (status.isOk())
            status = saveWithBoundary(context, to);
        if (!status.isOk())
            return status;
        forgetOwnKeys(context);
        remember(context, to, true, counted);
        return status;
    }

    // bringUpToDate() with the store's write lock taken. `folded` says whether rows written
    // elsewhere were looked for.
    base::Status bringUp(const std::shared_ptr<data::Context>& context, bool& folded)
    {
        auto to = base::Calendar::current().startOfNextDay(base::Clock::now());
        auto from = knownBoundary(context);
        if (context->hasChanges())
            return {};
        // Totals carried from the file are the rows' sums only when nobody else wrote since the
        // store was opened; else (and the first time for totals never summed) they are summed.
        const bool carried = from && from->summed && !from->folded;
        if (!from || !from->summed || (carried && context->dataVersion() != context->store()->openedDataVersion())) {
            folded = true;
            return sumAndSave(context, to);
        }
        if (from->boundary == to && from->folded && TotalsFold::isCurrent(context, *from->folded))
            return {};
        FoldedRows next;
        std::optional<FoldReport> report;
        base::Status status;
        if (carried) {
            status = TotalsFold::counted(context, next);
        } else {
            folded = true;
            report.emplace();
            status = TotalsFold::fold(context, *from->folded, from->boundary, next, *report);
        }
        if (status.isOk() && from->boundary != to)
            status = carry(context, from->boundary, to);
        if (status.isOk())
            status = saveWithBoundary(context, to);
        if (!status.isOk()) {
            context->rollback();
            return status;
        }
        forgetOwnKeys(context);
        remember(context, to, true, next, report);
        return status;
    }

} // namespace

base::Date BalanceDay::boundary(const data::Context& context)
{
    if (auto remembered = rememberedFor(context))
        return remembered->boundary;
    auto owner = std::const_pointer_cast<data::Context>(context.weak_from_this().lock());
    if (!owner)
        return base::Calendar::current().startOfNextDay(base::Clock::now());
    if (auto known = knownBoundary(owner))
        return known->boundary;
    // The first row counted in this context fixes the boundary, so that a deletion after
    // midnight judges the row by the same day as its insert did.
    auto boundary = base::Calendar::current().startOfNextDay(base::Clock::now());
    remember(owner, boundary, false);
    return boundary;
}

bool BalanceDay::countsRow(const data::Context& context, const data::Object& row)
{
    if (!counts(context, row.date("date")))
        return false;
    auto known = rememberedFor(context);
    if (!known || !known->folded)
        return true;
    const int kind = row.entityName() == kIncomeKind.entity ? 0 : 1;
    if (row.id() <= known->folded->countedUpTo[kind])
        return true;
    auto owner = std::const_pointer_cast<data::Context>(context.weak_from_this().lock());
    if (!owner)
        return true;
    const auto own = owner->savedInsertKeys(row.entityName());
    return row.isInserted() || std::binary_search(own.begin(), own.end(), row.id());
}

base::Status BalanceDay::bringUpToDate(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return base::Status::other("The store has no context");
    // A store file another program put in place is taken up first; its totals are summed afresh.
    // While what is there cannot be opened, nothing can be written.
    if (auto followed = context->followStoreFiles(); followed.kind() == base::Status::Kind::Displaced)
        return {};
    bool current = false;
    context->performAndWait([&] { current = isCurrent(context); });
    if (current)
        return {};
    base::Status status;
    bool folded = false;
    auto locked = context->performWriting([&] { status = bringUp(context, folded); });
    if (!locked.isOk())
        return locked.withPrefix("The account totals could not be brought up to date: ");
    // What else another program changed (names, categories) is read again, and whoever follows
    // the store hears of it.
    if (folded)
        (void)context->noticeChangesElsewhere();
    return status;
}

base::Status BalanceDay::bringToToday(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return base::Status::other("The store has no context");
    bool needed = false;
    context->performAndWait([&] {
        auto known = knownBoundary(context);
        if (!known || !known->summed || !known->folded)
            needed = true; // the first bring-up in this context
        else
            needed = known->boundary != base::Calendar::current().startOfNextDay(base::Clock::now())
                && TotalsFold::isCurrent(context, *known->folded);
    });
    return needed ? bringUpToDate(context) : base::Status::ok();
}

base::Status BalanceDay::recompute(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return base::Status::other("The store has no context");
    base::Status status;
    auto locked = context->performWriting(
        [&] { status = sumAndSave(context, base::Calendar::current().startOfNextDay(base::Clock::now())); });
    if (!locked.isOk())
        return locked.withPrefix("The account totals could not be summed: ");
    (void)context->noticeChangesElsewhere();
    return status;
}

std::optional<FoldReport> BalanceDay::lastFold(const data::Context& context)
{
    auto known = rememberedFor(context);
    return known ? known->lastFold : std::nullopt;
}

} // namespace store::detail
