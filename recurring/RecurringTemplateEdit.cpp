#include "recurring/RecurringTemplateEdit.h"

#include <cassert>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/Calendar.h"
#include "platform/base/Log.h"

#include "recurring/RecurringSeries.h"
#include "recurring/RecurringTransactionsControl.h"
#include "recurring/detail/CatchUp.h"
#include "recurring/detail/RecurringGenerator.h"
#include "recurring/detail/RecurringSave.h"
#include "store/VXDateTimeUtils.h"

namespace {

using recurring::detail::BookingWindow;

using Generator = recurring::detail::RecurringGenerator;

// Takes the template's rows after `date` (or from it on) away, as every path does. False,
// deleting nothing, when they could not be read: the edit must not book them again beside
// themselves.
bool deleteRows(const std::shared_ptr<RecurringTransactions>& recurring, base::Date date,
    Generator::From from = Generator::From::After)
{
    return Generator::of(*recurring).deleteRows(recurring, date, from).isOk();
}

bool addRow(const std::shared_ptr<RecurringTransactions>& recurring, base::Date date)
{
    auto account = recurring->object("account");
    if (!account)
        return false;
    return Generator::of(*recurring).addRow(recurring, account, date);
}

// What the recurring engine books for an active template: up to the end of the current financial
// year, and nothing after its end date's day.
BookingWindow windowFor(const RecurringTransactions& recurring, base::Date now)
{
    auto yearEnd = VXDateTimeUtils().getFinancialYearStartEndForDate(now, ValidateWithCurrentDate::No).endDate;
    auto endDate = recurring::detail::endDateOf(recurring);
    if (!endDate)
        return { yearEnd, std::nullopt };
    return { yearEnd, base::Calendar::current().startOfNextDay(*endDate) };
}

// Books the series' occurrences after lastReccurDate that the window admits, moves
// lastReccurDate to the last of them and marks the template expired once its end date has
// passed. False when a row could not be inserted.
bool bookDue(const std::shared_ptr<RecurringTransactions>& recurring, base::Date now)
{
    if (recurring->integer("expired") != 0)
        return true;
    auto series = recurring::detail::seriesOf(*recurring, "lastReccurDate");
    if (series) {
        auto window = windowFor(*recurring, now);
        auto next = series->firstAfter(recurring->date("lastReccurDate"));
        while (window.admits(next.date)) {
            if (!addRow(recurring, next.date))
                return false;
            recurring->setValue("lastReccurDate", next.date);
            next = { next.index + 1, series->occurrence(next.index + 1) };
        }
    }
    if (auto endDate = recurring::detail::endDateOf(*recurring); endDate && *endDate < now)
        recurring->setValue("expired", 1);
    return true;
}

// Takes the rows after now away and moves lastReccurDate back to the series' last occurrence at
// or before now (to now when the series starts later), so that bookDue books them again. False,
// changing nothing, when the rows could not be read.
bool unbookAfterNow(const std::shared_ptr<RecurringTransactions>& recurring, base::Date now)
{
    if (!deleteRows(recurring, now))
        return false;
    if (!(recurring->date("lastReccurDate") > now))
        return true;
    auto series = recurring::detail::seriesOf(*recurring, "lastReccurDate");
    base::Date kept = now;
    if (series) {
        auto next = series->firstAfter(now);
        if (next.index > 0)
            kept = series->occurrence(next.index - 1);
    }
    recurring->setValue("lastReccurDate", kept);
    return true;
}

// Runs `change` on the template under its context's lock, with no recurring pass running, and
// saves; a failed change or save rolls everything back.
base::Status edit(const std::shared_ptr<RecurringTransactions>& recurring, const char* what,
    const std::function<bool(base::Date now)>& change)
{
    return recurring::detail::editUnderGate(
        recurring, "template", what, [&](data::Object&, base::Date now) { return change(now); });
}

} // namespace

base::Status RecurringTemplateEdit::updateValues(const std::shared_ptr<RecurringTransactions>& recurring,
    const Values& values, StoredReferences::Missing* missing) const
{
    assert(!values.amount || *values.amount > base::Decimal());
    // Another program may have deleted the template's account or the category chosen since the
    // screen showed them; with the write lock held nothing can delete them before the commit. A
    // category the template keeps is its own and stays, whatever became of it.
    const auto stillThere = [&](data::Context& context) {
        if (auto account = recurring->object("account")) {
            if (auto status = StoredReferences::checkAccount(context, account, missing); !status.isOk())
                return status;
        }
        if (values.category && *values.category != recurring->text("category")) {
            const auto kind = recurring->text("transactionType") == "Income" ? StoredReferences::CategoryKind::Income
                                                                             : StoredReferences::CategoryKind::Expense;
            return StoredReferences::checkCategory(context, kind, *values.category, missing);
        }
        return base::Status::ok();
    };
    const char* what = "the edit of a repeating transaction";
    return recurring::detail::editUnderGate(
        recurring, "template", what,
        [&](data::Object&, base::Date now) {
            if (values.amount)
                recurring->setValue("amount", *values.amount);
            if (values.category)
                recurring->setValue("category", *values.category);
            if (values.comments)
                recurring->setValue("comments", *values.comments);
            RecurringTransactionsControl().updateEventForRecurringTrans(recurring);
            if (recurring->integer("expired") != 0)
                return true;
            return unbookAfterNow(recurring, now) && bookDue(recurring, now);
        },
        stillThere);
}

base::Status RecurringTemplateEdit::updateNotification(
    const std::shared_ptr<RecurringTransactions>& recurring, const std::string& notification) const
{
    return edit(recurring, "the reminder of a repeating transaction", [&](base::Date) {
        RecurringTransactionsControl().updateNotification(notification, recurring);
        return true;
    });
}

base::Status RecurringTemplateEdit::changeRepeatType(
    const std::shared_ptr<RecurringTransactions>& recurring, RepeatType repeatType) const
{
    if (!recurring || recurring->text("recurringType") == repeatType.text())
        return base::Status::ok();
    return edit(recurring, "the repetition of a repeating transaction", [&](base::Date now) {
        if (recurring->integer("expired") != 0) {
            recurring->setValue("recurringType", std::string(repeatType.text()));
            RecurringTransactionsControl().updateEventForRecurringTrans(recurring);
            return true;
        }
        // The next occurrence the user expects stays where it was; the new repetition runs from it.
        auto old = recurring::detail::seriesOf(*recurring, "lastReccurDate");
        base::Date anchor = old ? old->firstAfter(now).date : now;
        if (!deleteRows(recurring, now))
            return false;
        recurring->setValue("recurringType", std::string(repeatType.text()));
        if (repeatType.repeats())
            recurring->setValue("startDate", anchor);
        if (recurring->date("lastReccurDate") > now)
            recurring->setValue("lastReccurDate", now);
        RecurringTransactionsControl().updateEventForRecurringTrans(recurring);
        return bookDue(recurring, now);
    });
}

base::Status RecurringTemplateEdit::changeEndDate(
    const std::shared_ptr<RecurringTransactions>& recurring, std::optional<base::Date> endDate) const
{
    return edit(recurring, "the end date of a repeating transaction", [&](base::Date now) {
        recurring->setValue("expired", 0);
        if (!endDate) {
            recurring->setValue("endDate", data::Value());
        } else {
            recurring->setValue("endDate", *endDate);
            auto cut = base::Calendar::current().startOfNextDay(*endDate);
            if (!deleteRows(recurring, cut, Generator::From::AtOrAfter))
                return false;
            // The last booked date moves back to the series' last occurrence before the cut.
            auto series = recurring::detail::seriesOf(*recurring, "lastReccurDate");
            if (series && !(recurring->date("lastReccurDate") < cut)) {
                auto next = series->firstAfter(cut);
                int kept = next.index - 1;
                if (kept >= 0 && !(series->occurrence(kept) < cut))
                    --kept;
                if (kept >= 0)
                    recurring->setValue("lastReccurDate", series->occurrence(kept));
            }
        }
        RecurringTransactionsControl().updateEventForRecurringTrans(recurring);
        return bookDue(recurring, now);
    });
}
