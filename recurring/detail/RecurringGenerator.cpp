#include "recurring/detail/RecurringGenerator.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "recurring/detail/CatchUp.h"
#include "recurring/detail/RecurringSave.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/RowStamps.h"
#include "store/VXDateTimeUtils.h"

namespace recurring::detail {

namespace {

    base::Date financialYearEnd(base::Date now)
    {
        return VXDateTimeUtils().getFinancialYearStartEndForDate(now, ValidateWithCurrentDate::No).endDate;
    }

    // Where a purged series starts again: 00:00 of the cut's day, or its occurrence that day at
    // or before the cut, which stays booked.
    base::Date restartDate(const RecurringTransactions& recurring, base::Date cut, base::Date startOfCutDay)
    {
        auto series = seriesOf(recurring, "lastReccurDate");
        if (!series)
            return startOfCutDay;
        auto next = series->firstAfter(cut);
        if (next.index == 0)
            return startOfCutDay;
        auto kept = series->occurrence(next.index - 1);
        return kept > startOfCutDay ? kept : startOfCutDay;
    }

} // namespace

BookingWindow RecurringGenerator::windowFor(const RecurringTransactions& recurring, base::Date now, base::Date yearEnd,
    std::optional<base::Date> tillDate, std::optional<bool>& expired) const
{
    auto endDate = endDateOf(recurring);
    if (tillDate) {
        // The caller's limit: the end date itself caps it.
        if (!endDate)
            return { *tillDate, std::nullopt };
        if (*endDate < now) {
            expired = true;
            return { *endDate, std::nullopt };
        }
        if (*endDate < *tillDate)
            return { *endDate, std::nullopt };
        expired = false;
        return { *tillDate, std::nullopt };
    }
    // The end date's whole day counts, whatever its time, and nothing after it.
    if (!endDate)
        return { yearEnd, std::nullopt };
    auto afterEnd = base::Calendar::current().startOfNextDay(*endDate);
    if (*endDate < now)
        expired = true;
    else if (!(*endDate < yearEnd))
        expired = false;
    return { yearEnd, afterEnd };
}

RecurringPassResult RecurringGenerator::update(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates, std::optional<base::Date> tillDate) const
{
    auto pass = RecurringPassGate::tryEnter();
    if (!pass)
        return RecurringPassResult::AlreadyRunning;
    if (templates.empty())
        return RecurringPassResult::Done;
    auto now = base::Clock::now();
    auto yearEnd = financialYearEnd(now);
    // A series booked past the year's end was booked under another financial-year setting (a
    // later end): what lies after the end the setting gives now goes again.
    if (!tillDate) {
        std::vector<std::shared_ptr<RecurringTransactions>> bookedPast;
        for (const auto& recurring : templates) {
            if (recurring && recurring->date("lastReccurDate") > yearEnd)
                bookedPast.push_back(recurring);
        }
        if (!bookedPast.empty() && !purgeAfter(bookedPast, yearEnd).isOk())
            return RecurringPassResult::SaveFailed;
    }
    std::vector<CatchUpJob> jobs;
    for (const auto& recurring : templates) {
        if (recurring)
            jobs.push_back({ recurring, stepsFor(recurring, now, yearEnd, tillDate) });
    }
    return catchUp(jobs) ? RecurringPassResult::Done : RecurringPassResult::SaveFailed;
}

CatchUpSteps RecurringGenerator::stepsFor(const std::shared_ptr<RecurringTransactions>& recurring, base::Date now,
    base::Date yearEnd, std::optional<base::Date> tillDate) const
{
    auto account = std::make_shared<std::shared_ptr<AccountRecord>>(); // found by prepare, used by book
    CatchUpSteps steps;
    steps.lastKey = "lastReccurDate";
    steps.claimKey = "recurring";
    steps.accountKeys = { "account" };
    steps.what = "the recurring occurrences";
    steps.prepare = [this, recurring, now, yearEnd, tillDate, account](bool& changed) -> std::optional<BookingWindow> {
        changed = fillMissingNotification(*recurring);
        if (recurring->integer("expired") != 0)
            return std::nullopt;
        std::optional<bool> expired;
        auto window = windowFor(*recurring, now, yearEnd, tillDate, expired);
        if (expired && recurring->valueForKey("expired") != data::Value(std::int64_t(*expired ? 1 : 0))) {
            recurring->setValue("expired", *expired ? 1 : 0);
            changed = true;
        }
        *account = recurring->object("account");
        if (!*account)
            return std::nullopt;
        return window;
    };
    steps.book = [this, recurring, account](
                     base::Date date) { return addRow(recurring, *account, date) ? Booking::Booked : Booking::Failed; };
    return steps;
}

bool RecurringGenerator::addRow(const std::shared_ptr<RecurringTransactions>& recurring,
    const std::shared_ptr<AccountRecord>& account, base::Date date) const
{
    auto amount = recurring->decimal("amount");
    auto category = recurring->text("category");
    auto notification = recurring->text("notification");
    auto comments = recurring->text("comments");
    auto unixTimeStamp = RowStamps::unixTimeStampNow();
    auto modifiedTime = RowStamps::modifiedTimeNow();
    if (kind_ == Kind::Income)
        return IncomeControl().addNewIncomeWithAmount(
                   amount, category, date, notification, comments, unixTimeStamp, modifiedTime, recurring, account)
            != nullptr;
    return ExpenseControl().addNewExpenseWithAmount(
               amount, category, date, notification, comments, unixTimeStamp, modifiedTime, recurring, account)
        != nullptr;
}

RecurringGenerator RecurringGenerator::of(const RecurringTransactions& recurring)
{
    return RecurringGenerator(recurring.text("transactionType") == "Income" ? Kind::Income : Kind::Expense);
}

std::optional<std::vector<std::shared_ptr<data::Object>>> RecurringGenerator::rowsFrom(
    const std::shared_ptr<RecurringTransactions>& recurring, base::Date date, From from, base::Status& error) const
{
    auto account = recurring->object("account");
    auto context = recurring->context();
    if (!account || !context)
        return std::vector<std::shared_ptr<data::Object>>();
    data::FetchRequest request { std::string(entity()) };
    request.setPredicate(
        data::Predicate::format(from == From::AtOrAfter ? "account = %@ AND date >= %@ AND recurring = %@"
                                                        : "account = %@ AND date > %@ AND recurring = %@",
            { account, date, recurring }));
    auto rows = context->executeFetchEx(request, error);
    if (!error.isOk()) {
        base::log("Fetch of the generated " + std::string(entity()) + " rows failed: " + error.message());
        error = base::Status::error("The generated rows could not be read: " + error.message());
        return std::nullopt;
    }
    return rows;
}

void RecurringGenerator::deleteRow(const std::shared_ptr<data::Object>& row) const
{
    // The store's deletion takes the amount off the cached total by the same rule its insert
    // added it by, so balances stay true whatever the row's date.
    if (kind_ == Kind::Income)
        IncomeControl().deleteIncome(row);
    else
        ExpenseControl().deleteExpense(row);
}

base::Status RecurringGenerator::deleteRows(const std::shared_ptr<RecurringTransactions>& recurring, base::Date date,
    From from, const std::shared_ptr<data::Object>& keep) const
{
    base::Status status;
    auto rows = rowsFrom(recurring, date, from, status);
    if (!rows)
        return status;
    for (const auto& row : *rows) {
        if (row != keep)
            deleteRow(row);
    }
    return base::Status::ok();
}

base::Status RecurringGenerator::deleteForRecurring(
    const std::shared_ptr<RecurringTransactions>& recurring, base::Date date) const
{
    auto context = recurring ? recurring->context() : nullptr;
    if (!context)
        return base::Status::error("The template has no context");
    base::Status status;
    context->performAndWait([&] {
        status = deleteRows(recurring, date);
        if (status.isOk())
            status = saveOrRollBack(context, "the deletion of generated rows");
    });
    return status;
}

base::Status RecurringGenerator::purgeAfter(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates, base::Date cut) const
{
    auto pass = RecurringPassGate::enter();
    auto restart = base::Calendar::current().startOfDay(cut);
    for (const auto& recurring : templates) {
        auto context = recurring ? recurring->context() : nullptr;
        if (!context)
            continue;
        base::Status status;
        context->performAndWait([&] {
            if (recurring->isDeleted() || recurring->integer("expired") != 0)
                return;
            if (!(recurring->date("lastReccurDate") > cut))
                return;
            // The series restarts before `cut` only once its rows after it are gone: moved back
            // over rows still there, it would book them again beside themselves.
            status = deleteRows(recurring, cut);
            if (!status.isOk())
                return;
            recurring->setValue("lastReccurDate", restartDate(*recurring, cut, restart));
            status = saveOrRollBack(context, "the purge of generated rows");
        });
        if (!status.isOk())
            return status;
    }
    return base::Status::ok();
}

} // namespace recurring::detail
