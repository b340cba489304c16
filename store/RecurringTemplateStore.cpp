#include "store/RecurringTemplateStore.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"

#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/ReminderOffsets.h"
#include "store/RowStamps.h"
#include "store/StorePreferences.h"
#include "store/VXDateTimeUtils.h"
#include "store/VlxEventKit.h"
#include "store/detail/Fetch.h"
#include "store/detail/InsertRow.h"
#include "store/detail/PendingReminders.h"

namespace {

// Makes and saves a template's event: the repeating template's occurrences, or the transfer's
// start alone; answers its identifier, or no reminder when there is no calendar access, the
// calendar refuses it (`made` then says why) or the template books nothing.
std::string makeTemplateEvent(
    const std::string& title, const RecurringTemplateStore::TemplateValues& values, bool repeating, base::Status& made)
{
    const std::string noReminder(ReminderOffsets::kNoReminder);
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit) {
        made = base::Status::other(VlxEventKit::noAccessMessage());
        return noReminder;
    }
    auto event = eventKit->getNewEventForDefaultStore();
    event.startDate = values.startDate;
    event.endDate = values.startDate;
    if (repeating
        && !RecurringTemplateStore::setTemplateOccurrences(
            event, values.startDate, values.recurringType, values.endDate))
        return noReminder;
    event.title = title;
    event.notes = values.comments + "- by Tallibo";
    event.alarmOffset = ReminderOffsets::durationForNotification(values.notification);
    if (made = eventKit->saveEvent(event, services::EventSpan::ThisEvent); !made)
        return noReminder;
    return event.identifier;
}

// The values both kinds of template are inserted with, a reminder not yet made.
data::Dictionary commonValues(const RecurringTemplateStore::TemplateValues& values)
{
    return { { "amount", values.amount }, { "startDate", values.startDate },
        { "recurringType", std::string(values.recurringType.text()) },
        { "endDate", values.endDate ? data::Value(*values.endDate) : data::Value() }, { "comments", values.comments },
        { "expired", values.expired },
        { "unixTimeStamp", values.unixTimeStamp ? *values.unixTimeStamp : RowStamps::unixTimeStampNow() },
        { "modifiedTime", values.modifiedTime ? *values.modifiedTime : RowStamps::modifiedTimeNow() },
        { RowStamps::kIdentityKey, RowStamps::newIdentity() },
        { "notification", std::string(ReminderOffsets::kNoReminder) } };
}

} // namespace

RecurringTemplateStore::TemplateValues RecurringTemplateStore::TemplateValues::common(const base::Decimal& amount,
    base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate, const std::string& notification,
    const std::string& comments, bool expired, base::Date lastRecurrDate)
{
    TemplateValues values;
    values.amount = amount;
    values.startDate = startDate;
    values.recurringType = recurringType;
    values.endDate = endDate;
    values.notification = notification;
    values.comments = comments;
    values.expired = expired;
    values.lastRecurrDate = lastRecurrDate;
    return values;
}

RecurringTemplateStore::TemplateValues RecurringTemplateStore::TemplateValues::transaction(
    const std::string& transactionType, const std::string& category, const base::Decimal& amount, base::Date startDate,
    RepeatType recurringType, std::optional<base::Date> endDate, const std::string& notification,
    const std::string& comments, bool expired, base::Date lastRecurrDate)
{
    auto values = common(amount, startDate, recurringType, endDate, notification, comments, expired, lastRecurrDate);
    values.transactionType = transactionType;
    values.category = category;
    return values;
}

std::shared_ptr<RecurringTransactions> RecurringTemplateStore::addRecurringTransaction(
    const TemplateValues& values, const std::shared_ptr<AccountRecord>& account, base::Status* reminder)
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return nullptr;
    std::shared_ptr<RecurringTransactions> recurring;
    context->performAndWait([&] {
        auto row = commonValues(values);
        row.insert({ { "transactionType", values.transactionType }, { "category", values.category },
            { "lastReccurDate", values.lastRecurrDate }, { "account", account } });
        recurring = store::detail::insertRow(*context, "RecurringTransactions", row);
        if (!recurring)
            return;
        if (!ReminderOffsets::isNoReminder(values.notification)) {
            base::Status made;
            auto identifier = makeTemplateEvent(values.category, values, true, made);
            if (reminder)
                *reminder = made;
            recurring->setValue("notification", identifier);
            if (!ReminderOffsets::isNoReminder(identifier))
                store::detail::PendingReminders::add(recurring, identifier, services::EventSpan::FutureEvents);
        }
    });
    return recurring;
}

void RecurringTemplateStore::deleteRecurringTransaction(const std::shared_ptr<RecurringTransactions>& recurring)
{
    auto context = recurring ? recurring->context() : nullptr;
    if (!context)
        return;
    context->performAndWait([&] {
        auto notification = recurring->text("notification");
        if (ReminderOffsets::namesEvent(notification)) {
            if (auto eventKit = VlxEventKit::sharedManager())
                eventKit->deleteEventWithIdentifier(notification, services::EventSpan::FutureEvents);
        }
        context->deleteObject(recurring);
    });
}

std::shared_ptr<RecurringAccountTransfer> RecurringTemplateStore::addRecurringAccountTransfer(
    const TemplateValues& values, const std::shared_ptr<AccountRecord>& fromAccount,
    const std::shared_ptr<AccountRecord>& toAccount)
{
    auto context = fromAccount ? fromAccount->context() : nullptr;
    if (!context || !toAccount)
        return nullptr;
    std::shared_ptr<RecurringAccountTransfer> transfer;
    context->performAndWait([&] {
        auto row = commonValues(values);
        row.insert({ { "lastRecurringDate", values.lastRecurrDate }, { "fromAccount", fromAccount },
            { "toAccount", toAccount } });
        transfer = store::detail::insertRow(*context, "RecurringAccountTransfer", row);
        if (!transfer)
            return;
        if (!ReminderOffsets::isNoReminder(values.notification)) {
            base::Status made;
            auto identifier = makeTemplateEvent("Account Transfer", values, false, made);
            transfer->setValue("notification", identifier);
            if (!ReminderOffsets::isNoReminder(identifier))
                store::detail::PendingReminders::add(transfer, identifier, services::EventSpan::ThisEvent);
        }
    });
    return transfer;
}

std::vector<std::shared_ptr<RecurringAccountTransfer>> RecurringTemplateStore::recurringAccountTransfersForAccount(
    const std::shared_ptr<AccountRecord>& account)
{
    if (!account || !account->context())
        return {};
    base::Status error;
    return recurringAccountTransfersForAccount(account, error);
}

std::vector<std::shared_ptr<RecurringAccountTransfer>> RecurringTemplateStore::recurringAccountTransfersForAccount(
    const std::shared_ptr<AccountRecord>& account, base::Status& error)
{
    auto context = account ? account->context() : nullptr;
    return store::detail::fetchObjects(context, "RecurringAccountTransfer",
        data::Predicate::format("fromAccount = %@ OR toAccount = %@", { account, account }), { { "startDate", false } },
        error);
}

void RecurringTemplateStore::deleteRecurringAccountTransfer(const std::shared_ptr<RecurringAccountTransfer>& transfer)
{
    if (auto context = transfer ? transfer->context() : nullptr)
        context->deleteObject(transfer);
}

bool RecurringTemplateStore::isAllowAccountTransfer(const std::string& accountName, const base::Decimal& amount)
{
    if (StorePreferences::isNegativeAccountTransferAllowed())
        return true;
    return isAllowAccountTransfer(AccountManager().getAccountForAccountName(accountName), amount);
}

bool RecurringTemplateStore::isAllowAccountTransfer(
    const std::shared_ptr<AccountRecord>& account, const base::Decimal& amount)
{
    if (StorePreferences::isNegativeAccountTransferAllowed())
        return true;
    if (!account)
        return false;
    // The exact balance, not its whole-number part: 10.5 cannot give 11.4.
    auto balance
        = IncomeControl().getIncomeTotalForAccount(account) - ExpenseControl().getExpenseTotalForAccount(account);
    return !(balance - amount).isNegative();
}

std::optional<services::RecurrenceRule> RecurringTemplateStore::recurrenceRuleForRecurringType(
    RepeatType recurringType, std::optional<base::Date> until)
{
    return recurringType.recurrenceRule(until ? *until : VXDateTimeUtils().addYears(12, base::Clock::now()));
}

RepeatType RecurringTemplateStore::ruleTypeOf(const data::Object& recurring)
{
    return RepeatType::fromEnglishText(recurring.text("recurringType")).value_or(RepeatType::None);
}

bool RecurringTemplateStore::setTemplateOccurrences(
    services::CalendarEvent& event, base::Date startDate, RepeatType recurringType, std::optional<base::Date> endDate)
{
    const auto& calendar = base::Calendar::current();
    auto rule = recurrenceRuleForRecurringType(recurringType, endDate);
    bool startBooked = !recurringType.isOffCycle(startDate);
    bool halfMonthly = recurringType.step() && recurringType.step()->unit == RepeatType::Unit::HalfMonth;
    if (!rule || !halfMonthly || (startBooked && startDate == calendar.startOfDay(startDate))) {
        // The rule repeats the start itself.
        event.startDate = event.endDate = startDate;
        event.recurrence = std::move(rule);
        event.additionalStarts.clear();
        return true;
    }
    // A half-monthly rule repeats from the first 1st or 15th at 00:00 after the start; a start at
    // another time (or on another day) is no occurrence of it.
    auto ruleStart = recurringType.advanced(startDate, 1, calendar);
    bool ruleBooks = !endDate || ruleStart < calendar.startOfNextDay(*endDate);
    if (!ruleBooks && !startBooked)
        return false;
    event.startDate = event.endDate = ruleBooks ? ruleStart : startDate;
    event.recurrence = ruleBooks ? std::move(rule) : std::nullopt;
    event.additionalStarts.clear();
    if (ruleBooks && startBooked)
        event.additionalStarts.push_back(startDate);
    return true;
}
