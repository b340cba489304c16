#include "recurring/AccountTransferControl.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"

#include "recurring/RepeatTypeCalculator.h"
#include "recurring/detail/CatchUp.h"
#include "recurring/detail/RecurringSave.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/RecurringTemplateStore.h"
#include "store/ReminderOffsets.h"
#include "store/RowStamps.h"
#include "store/StorePreferences.h"
#include "store/VlxEventKit.h"

namespace {

using TransferList = std::vector<std::shared_ptr<RecurringAccountTransfer>>;

constexpr const char* kTransferCategory = "Account Transfer";

// Removes the calendar events made for legs whose save was rolled back.
void removeEventsOf(const std::vector<std::shared_ptr<data::Object>>& rows)
{
    auto eventKit = rows.empty() ? nullptr : VlxEventKit::sharedManager();
    if (!eventKit)
        return;
    for (const auto& row : rows) {
        if (!row)
            continue;
        auto notification = row->text("notification");
        if (ReminderOffsets::namesEvent(notification))
            eventKit->deleteEventWithIdentifier(notification);
    }
}

// The reminder text of one occurrence of the transfer. The editor stores a reminder text; the
// transfer popup stores the identifier of the event it made for the first occurrence, whose alarm
// gives the offset. An event that is gone, or an offset that is none of the texts, reminds at the
// occurrence itself, as before.
std::string occurrenceReminder(const RecurringAccountTransfer& transfer)
{
    auto notification = transfer.text("notification");
    if (notification.empty())
        return std::string(ReminderOffsets::kNoReminder);
    if (!ReminderOffsets::namesEvent(notification) || ReminderOffsets::durationForNotification(notification) != 0)
        return notification;
    auto eventKit = VlxEventKit::sharedManager();
    auto event = eventKit ? eventKit->getEventWithIdentifier(notification) : std::nullopt;
    if (event && event->alarmOffset) {
        if (auto text = ReminderOffsets::notificationForDuration(*event->alarmOffset))
            return std::string(*text);
    }
    return notification;
}

} // namespace

bool AccountTransferControl::isAllowAccountTransfer(
    const std::string& accountName, const base::Decimal& amount, const std::shared_ptr<data::Context>&) const
{
    return RecurringTemplateStore::isAllowAccountTransfer(accountName, amount);
}

bool AccountTransferControl::isAllowAccountTransfer(
    const std::shared_ptr<AccountRecord>& account, const base::Decimal& amount) const
{
    return RecurringTemplateStore::isAllowAccountTransfer(account, amount);
}

std::shared_ptr<RecurringAccountTransfer> AccountTransferControl::addNewRecurringAccTransferFromAccount(
    const std::shared_ptr<AccountRecord>& fromAccount, const std::shared_ptr<AccountRecord>& toAccount,
    const base::Decimal& amount, base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate,
    const std::string& notification, const std::string& comments, std::int64_t isExpired, base::Date lastRecurrDate,
    const std::string& unixTimeStamp, const std::string& modifiedTime) const
{
    auto values = RecurringTemplateStore::TemplateValues::common(
        amount, startDate, recurringType, endDate, notification, comments, false, lastRecurrDate);
    values.expired = isExpired;
    values.unixTimeStamp = unixTimeStamp;
    values.modifiedTime = modifiedTime;
    return RecurringTemplateStore::addRecurringAccountTransfer(values, fromAccount, toAccount);
}

std::shared_ptr<RecurringAccountTransfer> AccountTransferControl::addNewRecurringAccTransferFromAccount(
    const std::shared_ptr<AccountRecord>& fromAccount, const std::shared_ptr<AccountRecord>& toAccount,
    const base::Decimal& amount, base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate,
    const std::string& notification, const std::string& comments, bool expired, base::Date lastRecurrDate) const
{
    auto values = RecurringTemplateStore::TemplateValues::common(
        amount, startDate, recurringType, endDate, notification, comments, expired, lastRecurrDate);
    return RecurringTemplateStore::addRecurringAccountTransfer(values, fromAccount, toAccount);
}

RecurringPassResult AccountTransferControl::updateRecurringAccountTransfer(
    const std::shared_ptr<data::Context>& context) const
{
    auto pass = RecurringPassGate::tryEnter();
    if (!pass)
        return RecurringPassResult::AlreadyRunning;
    auto templates = getAllRecurringAccountTransfer(context);
    if (!templates)
        return RecurringPassResult::Done;
    return updateRecurring(*templates);
}

RecurringPassResult AccountTransferControl::updateRecurring(const TransferList& templates) const
{
    auto pass = RecurringPassGate::tryEnter();
    if (!pass)
        return RecurringPassResult::AlreadyRunning;
    auto now = base::Clock::now();
    std::vector<recurring::detail::CatchUpJob> jobs;
    for (const auto& transfer : templates) {
        if (transfer)
            jobs.push_back({ transfer, stepsFor(transfer, now) });
    }
    return recurring::detail::catchUp(jobs) ? RecurringPassResult::Done : RecurringPassResult::SaveFailed;
}

recurring::detail::CatchUpSteps AccountTransferControl::stepsFor(
    const std::shared_ptr<RecurringAccountTransfer>& transfer, base::Date now) const
{
    auto legs = std::make_shared<std::vector<std::shared_ptr<data::Object>>>(); // booked since the last save
    auto reminder = std::make_shared<std::string>(ReminderOffsets::kNoReminder); // of each occurrence; found by prepare
    recurring::detail::CatchUpSteps steps;
    steps.lastKey = "lastRecurringDate";
    steps.claimKey = "transfer";
    steps.accountKeys = { "fromAccount", "toAccount" };
    steps.what = "the recurring transfers";
    steps.prepare = [transfer, now, reminder](bool& changed) -> std::optional<recurring::detail::BookingWindow> {
        changed = recurring::detail::fillMissingNotification(*transfer);
        if (transfer->integer("expired") != 0)
            return std::nullopt;
        *reminder = occurrenceReminder(*transfer);
        // Booked up to now and never after the end date's day; a template whose end date has
        // passed gets its last day booked and is then marked expired.
        auto endDate = recurring::detail::endDateOf(*transfer);
        if (!endDate)
            return recurring::detail::BookingWindow { now, std::nullopt };
        auto afterEnd = base::Calendar::current().startOfNextDay(*endDate);
        if (*endDate < now) {
            transfer->setValue("expired", 1);
            changed = true;
            return recurring::detail::BookingWindow { afterEnd, afterEnd };
        }
        if (transfer->valueForKey("expired").isNull()) {
            transfer->setValue("expired", 0);
            changed = true;
        }
        return recurring::detail::BookingWindow { now, afterEnd };
    };
    steps.book = [this, transfer, legs, reminder](base::Date date) {
        auto fromAccount = transfer->object("fromAccount");
        auto toAccount = transfer->object("toAccount");
        if (!fromAccount || !toAccount) {
            // An account of the transfer is gone: the template can book nothing more.
            base::log("A recurring transfer lost one of its accounts; the transfer was deleted");
            deleteRecurringAccountTransfer(transfer);
            return recurring::detail::Booking::SeriesEnded;
        }
        // A refused occurrence is passed over for good, like a booked one.
        if (isAllowAccountTransfer(fromAccount, transfer->decimal("amount"))) {
            legs->push_back(updateIncomeRecurring(transfer, date));
            legs->push_back(updateExpenseRecurring(transfer, date, *reminder));
            if (!(*legs)[legs->size() - 2] || !legs->back())
                return recurring::detail::Booking::Failed;
        }
        return recurring::detail::Booking::Booked;
    };
    steps.afterSave = [legs](const base::Status& saved) {
        if (!saved)
            removeEventsOf(*legs);
        legs->clear();
    };
    return steps;
}

std::shared_ptr<Income> AccountTransferControl::updateIncomeRecurring(
    const std::shared_ptr<RecurringAccountTransfer>& transfer, base::Date date) const
{
    // The reminder of the occurrence is its debit leg's alone.
    return IncomeControl().addNewIncomeWithAmount(transfer->decimal("amount"), kTransferCategory, date,
        std::string(ReminderOffsets::kNoReminder), transfer->text("comments"), RowStamps::unixTimeStampNow(),
        RowStamps::modifiedTimeNow(), nullptr, transfer->object("toAccount"));
}

std::shared_ptr<Expense> AccountTransferControl::updateExpenseRecurring(
    const std::shared_ptr<RecurringAccountTransfer>& transfer, base::Date date, const std::string& reminder) const
{
    return ExpenseControl().addNewExpenseWithAmount(transfer->decimal("amount"), kTransferCategory, date, reminder,
        transfer->text("comments"), RowStamps::unixTimeStampNow(), RowStamps::modifiedTimeNow(), nullptr,
        transfer->object("fromAccount"));
}

std::optional<TransferList> AccountTransferControl::getAllRecurringAccountTransfer(
    const std::shared_ptr<data::Context>& context) const
{
    if (!context)
        return std::nullopt;
    data::FetchRequest request { "RecurringAccountTransfer" };
    base::Status error;
    auto rows = context->executeFetchEx(request, error);
    if (!error.isOk()) {
        base::log("Fetch of the recurring transfers failed: " + error.message());
        return std::nullopt;
    }
    return rows;
}

TransferList AccountTransferControl::getAllRecurringAccTransferForAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    return RecurringTemplateStore::recurringAccountTransfersForAccount(account);
}

std::optional<base::Date> AccountTransferControl::getLastRecurringDate(
    base::Date date, std::string_view recurringType) const
{
    return RepeatTypeCalculator::getLastRecurringDate(date, recurringType);
}

void AccountTransferControl::deleteRecurringAccountTransfer(
    const std::shared_ptr<RecurringAccountTransfer>& transfer) const
{
    RecurringTemplateStore::deleteRecurringAccountTransfer(transfer);
}

base::Status AccountTransferControl::saveRecurringTrans(const std::shared_ptr<data::Object>& object) const
{
    auto context = object ? object->context() : nullptr;
    if (!context)
        return base::Status::other("The object has no context");
    base::Status status;
    context->performAndWait([&] { status = recurring::detail::saveOrRollBack(context, "the recurring transfer"); });
    return status;
}
