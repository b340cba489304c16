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
    // be of any day until they are summed), with the commits made elsewhere that the sums saw.
    // Guarded by the mutex.
    struct Boundary {
        std::weak_ptr<const data::Context> context;
        const data::Context* key = nullptr;
        base::Date boundary;
        bool summed = false;
        std::uint64_t changesElsewhere = 0; // data::Context::changesElsewhere() when summed
    };
    struct Remembered {
        std::mutex mutex;
        std::vector<Boundary> boundaries;

        // The entry of `context`, or nullptr; forgets the entries of contexts that are gone.
        Boundary* find(const data::Context& context)
        {
            std::erase_if(boundaries, [](const Boundary& entry) { return entry.context.expired(); });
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

    void remember(const std::shared_ptr<const data::Context>& context, base::Date boundary, bool summed)
    {
        const auto elsewhere = context->changesElsewhere();
        auto& state = remembered();
        std::lock_guard lock(state.mutex);
        if (auto* entry = state.find(*context)) {
            entry->boundary = boundary;
            entry->summed = summed;
            entry->changesElsewhere = elsewhere;
            return;
        }
        state.boundaries.push_back({ context, context.get(), boundary, summed, elsewhere });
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
        for (const auto& total : totals)
            total.account->setValue(total.key, total.total);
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

    // The remembered boundary of `context`, or the one saved in its file (which counts as summed).
    // Totals summed before another program wrote rows no longer count as summed: no row of those
    // was counted, nor taken off.
    std::optional<Boundary> knownBoundary(const std::shared_ptr<data::Context>& context)
    {
        if (auto known = rememberedFor(*context)) {
            known->summed = known->summed && known->changesElsewhere == context->changesElsewhere();
            return known;
        }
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

base::Status BalanceDay::bringUpToDate(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return base::Status::other("The store has no context");
    // Rows another program wrote since are counted too: the context tells whoever follows the
    // store of them, and the totals are summed afresh below.
    (void)context->noticeChangesElsewhere();
    base::Status status;
    context->performAndWait([&] {
        auto to = base::Calendar::current().startOfNextDay(base::Clock::now());
        auto from = knownBoundary(context);
        if (from && from->summed && from->boundary == to)
            return;
        if (context->hasChanges())
            return;
        if (from && from->summed)
            status = carry(context, from->boundary, to);
        else
            status = sumAfresh(context, to);
        if (!status.isOk())
            return;
        status = saveWithBoundary(context, to);
        if (status.isOk())
            remember(context, to, true);
    });
    return status;
}

base::Status BalanceDay::recompute(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return base::Status::other("The store has no context");
    base::Status status;
    context->performAndWait([&] {
        auto to = base::Calendar::current().startOfNextDay(base::Clock::now());
        if (status = sumAfresh(context, to); !status.isOk())
            return;
        status = saveWithBoundary(context, to);
        if (status.isOk())
            remember(context, to, true);
    });
    return status;
}

} // namespace store::detail
