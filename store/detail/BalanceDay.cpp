#include "store/detail/BalanceDay.h"

#include <mutex>
#include <optional>

#include "platform/base/Clock.h"
#include "store/VXDateTimeUtils.h"
#include "store/detail/Fetch.h"
#include "store/detail/TransactionRows.h"
#include "store/detail/UnitOfWork.h"

namespace store::detail {

namespace {

    // The boundary of one context's totals. Guarded by its mutex.
    struct Remembered {
        std::mutex mutex;
        std::weak_ptr<const data::Context> context;
        const data::Context* key = nullptr;
        std::optional<base::Date> boundary;
    };

    Remembered& remembered()
    {
        static Remembered shared;
        return shared;
    }

    std::optional<base::Date> rememberedFor(const data::Context& context)
    {
        auto& state = remembered();
        std::lock_guard lock(state.mutex);
        if (state.key != &context || state.context.expired())
            return std::nullopt;
        return state.boundary;
    }

    void remember(const std::shared_ptr<data::Context>& context, base::Date boundary)
    {
        auto& state = remembered();
        std::lock_guard lock(state.mutex);
        state.context = context;
        state.key = context.get();
        state.boundary = boundary;
    }

    // The sum of the account's rows dated in [from, to).
    base::Decimal sumBetween(
        const TransactionKind& kind, const std::shared_ptr<data::Object>& account, base::Date from, base::Date to)
    {
        return TransactionRows(kind).sumForAccount(
            account, data::Predicate::format("date >= %@ AND date < %@ AND account = %@", { from, to, account }));
    }

    // Moves the totals from the boundary `from` to `to`: adds the rows that fell due, or takes off
    // those no longer due when the clock went back.
    void carry(const std::shared_ptr<data::Context>& context, base::Date from, base::Date to)
    {
        for (const auto& account : fetchObjects(context, "Account", std::nullopt, {})) {
            for (const auto* kind : { &kIncomeKind, &kExpenseKind }) {
                auto total = account->decimal(kind->totalKey);
                if (from < to)
                    total = total + sumBetween(*kind, account, from, to);
                else
                    total = total - sumBetween(*kind, account, to, from);
                account->setValue(kind->totalKey, total);
            }
        }
    }

    void sumAfresh(const std::shared_ptr<data::Context>& context, base::Date to)
    {
        for (const auto& account : fetchObjects(context, "Account", std::nullopt, {})) {
            for (const auto* kind : { &kIncomeKind, &kExpenseKind }) {
                account->setValue(kind->totalKey,
                    TransactionRows(*kind).sumForAccount(
                        account, data::Predicate::format("date < %@ AND account = %@", { to, account })));
            }
        }
    }

} // namespace

base::Date BalanceDay::startOfTomorrow()
{
    VXDateTimeUtils utils;
    return utils.addDays(1, utils.stripTimeFromDate(base::Clock::now()));
}

base::Date BalanceDay::boundary(const data::Context& context)
{
    if (auto remembered = rememberedFor(context))
        return *remembered;
    return startOfTomorrow();
}

base::Status BalanceDay::bringUpToDate(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return base::Status::error("The store has no context");
    base::Status status;
    context->performAndWait([&] {
        auto to = startOfTomorrow();
        auto from = rememberedFor(*context);
        if (from && *from == to)
            return;
        if (context->hasChanges())
            return;
        if (from)
            carry(context, *from, to);
        else
            sumAfresh(context, to);
        status = saveOrRollBack(context);
        if (status.isOk())
            remember(context, to);
    });
    return status;
}

base::Status BalanceDay::recompute(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return base::Status::error("The store has no context");
    base::Status status;
    context->performAndWait([&] {
        auto to = startOfTomorrow();
        sumAfresh(context, to);
        status = saveOrRollBack(context);
        if (status.isOk())
            remember(context, to);
    });
    return status;
}

} // namespace store::detail
