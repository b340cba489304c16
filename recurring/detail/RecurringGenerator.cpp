#include "recurring/detail/RecurringGenerator.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Predicate.h"

#include "recurring/detail/CatchUp.h"
#include "recurring/detail/RecurringSave.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/RowStamps.h"
#include "store/StorePreferences.h"
#include "store/VXDateTimeUtils.h"

namespace recurring::detail {

namespace {

    base::Date financialYearEnd(base::Date now)
    {
        return VXDateTimeUtils().getFinancialYearStartEndForDate(now, ValidateWithCurrentDate::No).endDate;
    }

    // Where a purged series starts again: 00:00 of the cut's day, or its occurrence that day at
    // or before the cut, which stays booked.
    base::Date restartDate(const RecurringTransactions& recurring, base::Date cut)
    {
        auto startOfCutDay = base::Calendar::current().startOfDay(cut);
        auto series = seriesOf(recurring, "lastReccurDate");
        if (!series)
            return startOfCutDay;
        auto next = series->firstAfter(cut);
        if (next.index == 0)
            return startOfCutDay;
        auto kept = series->occurrence(next.index - 1);
        return kept > startOfCutDay ? kept : startOfCutDay;
    }

    // Whether the user changed a generated row after it was booked: an edit stamps the row, and a
    // row edited before edits were stamped no longer holds what its template books (its amount,
    // category and comments, on a date of its series). Rows after now are those a purge meets, and
    // every path that changes a template books those again from it.
    bool isEditedByUser(const data::Object& row, const RecurringTransactions& recurring)
    {
        if (RowStamps::isChangedSinceInsert(row.text("unixTimeStamp"), row.text("modifiedTime")))
            return true;
        if (row.decimal("amount") != recurring.decimal("amount") || row.text("category") != recurring.text("category")
            || row.text("comments") != recurring.text("comments"))
            return true;
        auto series = seriesOf(recurring, "lastReccurDate");
        auto date = row.date("date");
        return series && series->firstAfter(date.dateByAddingTimeInterval(-0.001)).date != date;
    }

    // "yyyy-MM-dd HH:mm" in the device's zone.
    std::string logDate(base::Date date)
    {
        return VXDateTimeUtils().logStringFromDate(date).substr(0, 16);
    }

    // The financial-year setting ("FinancialYearStatus") the templates were last booked under, in
    // the standard defaults; nothing before the first pass that kept it.
    constexpr std::string_view kBookedFinancialYearKey = "RecurringBookedFinancialYearStatus";

    std::optional<bool> bookedFinancialYear()
    {
        if (!base::Defaults::standard().objectForKey(kBookedFinancialYearKey))
            return std::nullopt;
        return base::Defaults::standard().boolForKey(kBookedFinancialYearKey);
    }

    void rememberBookedFinancialYear(bool aprilToMarch)
    {
        auto& defaults = base::Defaults::standard();
        defaults.setBool(aprilToMarch, kBookedFinancialYearKey);
        if (!defaults.synchronize())
            base::log("The financial-year setting the repeating transactions are booked under could not be kept");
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
    if (!tillDate && templates.front() && templates.front()->context()
        && !takeBackAfterChangedYear(templates.front()->context(), yearEnd))
        return RecurringPassResult::SaveFailed;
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
        error = error.withPrefix("The generated rows could not be read: ");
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
        return base::Status::other("The template has no context");
    base::Status status;
    context->performAndWait([&] {
        status = deleteRows(recurring, date);
        if (status.isOk())
            status = saveOrRollBack(context, "the deletion of generated rows");
    });
    return status;
}

bool RecurringGenerator::takeBackAfterChangedYear(const std::shared_ptr<data::Context>& context, base::Date yearEnd)
{
    // Every template of the store, whatever its kind or account: the setting kept below speaks
    // for all of them.
    data::FetchRequest request { "RecurringTransactions" };
    request.setPredicate(data::Predicate::format("lastReccurDate > %@", { yearEnd }));
    base::Status error;
    auto bookedPast = context->executeFetchEx(request, error);
    if (!error.isOk()) {
        base::log("The repeating transactions booked past the financial year could not be read: " + error.message());
        return false;
    }
    const bool aprilToMarch = StorePreferences::isFinacialYearAprilToMarch();
    const auto bookedUnder = bookedFinancialYear();
    if (!bookedPast.empty() && bookedUnder && *bookedUnder != aprilToMarch) {
        // Booked under the other setting, whose year ends later: what lies after the end the
        // setting gives now goes, to be booked again when the year comes.
        for (const auto& recurring : bookedPast) {
            if (!of(*recurring).purgeAfter({ recurring }, yearEnd).isOk())
                return false;
        }
    } else if (!bookedPast.empty()) {
        // Under this very setting the year ended later when they were booked: the clock stood
        // ahead then (or the store was restored from one where it did). Their rows stay.
        static std::atomic<bool> told { false };
        if (!told.exchange(true))
            base::log(std::to_string(bookedPast.size())
                + " repeating transactions are booked past the end of the financial year (" + logDate(yearEnd)
                + ") under the same financial-year setting: the clock was set back since. Their rows stay");
    }
    if (bookedUnder != aprilToMarch)
        rememberBookedFinancialYear(aprilToMarch);
    return true;
}

base::Status RecurringGenerator::purgeAfter(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates, base::Date cut) const
{
    auto pass = RecurringPassGate::enter();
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
            status = purgeOne(recurring, cut);
            if (status.isOk())
                status = saveOrRollBack(context, "the purge of generated rows");
        });
        if (!status.isOk())
            return status;
    }
    return base::Status::ok();
}

base::Status RecurringGenerator::purgeOne(const std::shared_ptr<RecurringTransactions>& recurring, base::Date cut) const
{
    base::Status status;
    auto rows = rowsFrom(recurring, cut, From::After, status);
    if (!rows)
        return status;
    // A row the user edited stays, and so does every row up to the last of them: the series
    // starts again after it, so that it never books an edited occurrence a second time.
    auto keptUpTo = cut;
    std::size_t edited = 0;
    for (const auto& row : *rows) {
        if (isEditedByUser(*row, *recurring)) {
            ++edited;
            keptUpTo = std::max(keptUpTo, row->date("date"));
        }
    }
    std::vector<std::shared_ptr<data::Object>> doomed;
    for (const auto& row : *rows) {
        if (row->date("date") > keptUpTo)
            doomed.push_back(row);
    }
    std::sort(
        doomed.begin(), doomed.end(), [](const auto& a, const auto& b) { return a->date("date") < b->date("date"); });
    std::string what = std::string(entity()) + " rows of the repeating \"" + recurring->text("category") + "\" ("
        + recurring->text(RowStamps::kIdentityKey) + ") after " + logDate(cut);
    if (doomed.empty()) {
        base::log("Purge of the generated " + what + ": nothing removed; " + std::to_string(edited)
            + " of them edited by the user stay, up to " + logDate(keptUpTo));
    } else {
        base::log("Purge of the generated " + what + ": " + std::to_string(doomed.size()) + " removed, dated "
            + logDate(doomed.front()->date("date")) + " to " + logDate(doomed.back()->date("date"))
            + (edited ? "; " + std::to_string(edited) + " edited by the user stay, and the rows up to "
                        + logDate(keptUpTo)
                      : std::string()));
    }
    // The series moves back only once its rows after the new mark are gone: moved back over rows
    // still there, it would book them again beside themselves. It never moves forward.
    for (const auto& row : doomed)
        deleteRow(row);
    auto restart = restartDate(*recurring, keptUpTo);
    if (restart < recurring->date("lastReccurDate"))
        recurring->setValue("lastReccurDate", restart);
    return base::Status::ok();
}

} // namespace recurring::detail
