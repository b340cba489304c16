#include "store/TransferLegs.h"

#include "platform/data/Context.h"
#include "platform/data/Predicate.h"

#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/detail/Fetch.h"
#include "store/detail/UnitOfWork.h"

namespace {

bool isIncome(const data::Object& row)
{
    return row.entityName() == "Income";
}

// Deletes an income or an expense, unsaved, by the control of its kind.
void removeRow(const std::shared_ptr<data::Object>& row)
{
    if (isIncome(*row))
        IncomeControl().deleteIncome(row);
    else
        ExpenseControl().deleteExpense(row);
}

// The other leg of a transfer row (see TransferLegs::twinOf); the reason a read failed in `error`.
std::shared_ptr<data::Object> findTwin(const std::shared_ptr<data::Object>& row, base::Status& error)
{
    error = base::Status::ok();
    auto context = row ? row->context() : nullptr;
    if (!context)
        return nullptr;
    std::shared_ptr<data::Object> twin;
    context->performAndWait([&] {
        if (row->isDeleted() || row->text("category") != TransferLegs::kTransferCategory)
            return;
        auto account = row->object("account");
        if (!account)
            return;
        const auto amount = row->decimal("amount");
        const auto currency = account->text("currencyCode");
        // The other side is the opposite kind: an expense's twin is an income and the other way round.
        auto candidates = store::detail::fetchObjects(context, isIncome(*row) ? "Expense" : "Income",
            data::Predicate::format("category == %@ AND date == %@ AND account != %@",
                { std::string(TransferLegs::kTransferCategory), row->date("date"), account }),
            {}, error);
        for (const auto& candidate : candidates) {
            auto other = candidate->object("account");
            if (!other || candidate->isDeleted())
                continue;
            const bool sameCurrency = other->text("currencyCode") == currency;
            if (!sameCurrency || candidate->decimal("amount") == amount) {
                twin = candidate;
                return;
            }
        }
    });
    return twin;
}

} // namespace

std::shared_ptr<data::Object> TransferLegs::twinOf(const std::shared_ptr<data::Object>& row)
{
    base::Status error;
    return findTwin(row, error);
}

std::shared_ptr<AccountRecord> TransferLegs::twinAccountOf(const std::shared_ptr<data::Object>& row)
{
    auto twin = twinOf(row);
    return twin ? twin->object("account") : nullptr;
}

base::Status TransferLegs::deleteWithTwin(const std::shared_ptr<data::Object>& row)
{
    auto context = row ? row->context() : nullptr;
    if (!context)
        return base::Status::other("The row has no store");
    return store::detail::performAndSave(context, [&] {
        // A row deleted since it was asked about stays deleted; deleting it again would take its
        // amount from the account's total a second time.
        if (row->isDeleted())
            return base::Status::ok();
        // Unread, the twin would be taken for none and outlive its leg.
        base::Status error;
        auto twin = findTwin(row, error);
        if (!error.isOk())
            return error.withPrefix("The other leg of the transfer could not be read: ");
        removeRow(row);
        if (twin)
            removeRow(twin);
        return base::Status::ok();
    });
}

TransferLegs::EditBlock TransferLegs::twinBlockingEdit(
    const std::shared_ptr<data::Object>& row, const base::Decimal& amount, base::Date date)
{
    if (!row || (row->decimal("amount") == amount && row->date("date") == date))
        return {};
    // Unread, the other side would be taken for none and the edit would move one side alone.
    base::Status error;
    auto twin = findTwin(row, error);
    if (!error.isOk())
        return { nullptr, error.withPrefix("The other leg of the transfer could not be read: ") };
    return { twin, base::Status::ok() };
}
