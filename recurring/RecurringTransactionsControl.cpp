#include "recurring/RecurringTransactionsControl.h"

#include <algorithm>

#include "platform/base/Log.h"

#include "recurring/NotificationCalculator.h"
#include "recurring/RecurringExpenseControl.h"
#include "recurring/RecurringIncomeControl.h"
#include "recurring/detail/RecurringSave.h"
#include "store/RecurringTemplateStore.h"
#include "store/ReminderOffsets.h"
#include "store/VlxEventKit.h"

namespace {

using TemplateList = std::vector<std::shared_ptr<RecurringTransactions>>;

TemplateList templatesOfType(const std::shared_ptr<AccountRecord>& account, std::string_view type)
{
    if (!account)
        return {};
    TemplateList templates;
    for (const auto& recurring : account->objects("recurring")) {
        if (recurring->text("transactionType") == type)
            templates.push_back(recurring);
    }
    std::stable_sort(templates.begin(), templates.end(),
        [](const auto& left, const auto& right) { return left->date("startDate") > right->date("startDate"); });
    return templates;
}

// Makes and saves the template's repeating event with its alarm `alarmOffset` seconds from the
// start; answers its identifier, or no reminder without calendar access, when the calendar refuses
// it or when the template books nothing.
std::string makeTemplateEvent(const RecurringTransactions& recurring, double alarmOffset)
{
    const std::string noReminder(ReminderOffsets::kNoReminder);
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit)
        return noReminder;
    auto event = eventKit->getNewEventForDefaultStore();
    if (!RecurringTemplateStore::setTemplateOccurrences(event, recurring.date("startDate"),
            RecurringTemplateStore::ruleTypeOf(recurring), recurring::detail::endDateOf(recurring)))
        return noReminder;
    event.title = recurring.text("category");
    event.notes = recurring.text("comments") + "- by Tallibo";
    event.alarmOffset = alarmOffset;
    if (!eventKit->saveEvent(event, services::EventSpan::ThisEvent))
        return noReminder;
    return event.identifier;
}

void deleteEventWithFuture(const std::string& identifier)
{
    if (auto eventKit = VlxEventKit::sharedManager())
        eventKit->deleteEventWithIdentifier(identifier, services::EventSpan::FutureEvents);
}

} // namespace

TemplateList RecurringTransactionsControl::getRecurringIncomeForAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    return templatesOfType(account, "Income");
}

TemplateList RecurringTransactionsControl::getRecurringExpenseForAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    return templatesOfType(account, "Expense");
}

std::optional<TemplateList> RecurringTransactionsControl::getAllRecurringTransForAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return std::nullopt;
    return fetchTemplates(context, data::Predicate::format("account = %@", { account }));
}

std::optional<TemplateList> RecurringTransactionsControl::getAllRecurringTrans(
    const std::shared_ptr<data::Context>& context) const
{
    if (!context)
        return std::nullopt;
    return fetchTemplates(context, std::nullopt);
}

std::optional<TemplateList> RecurringTransactionsControl::fetchTemplates(
    const std::shared_ptr<data::Context>& context, std::optional<data::Predicate> predicate) const
{
    data::FetchRequest request { "RecurringTransactions" };
    if (predicate)
        request.setPredicate(std::move(*predicate));
    request.setSortDescriptors({ { "startDate", false } });
    base::Status error;
    auto rows = context->executeFetchEx(request, error);
    if (!error.isOk()) {
        base::log("Fetch of the recurring templates failed: " + error.message());
        return std::nullopt;
    }
    return rows;
}

RecurringPassResult RecurringTransactionsControl::updateRecurringTransForAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    auto pass = RecurringPassGate::tryEnter();
    if (!pass)
        return RecurringPassResult::AlreadyRunning;
    auto result = RecurringIncomeControl().updateRecurringIncome(getRecurringIncomeForAccount(account));
    if (result != RecurringPassResult::Done)
        return result;
    return RecurringExpenseControl().updateRecurringExpense(getRecurringExpenseForAccount(account));
}

std::shared_ptr<RecurringTransactions> RecurringTransactionsControl::addNewRecurringTransWithTransType(
    const std::string& transType, const base::Decimal& amount, const std::string& category, base::Date startDate,
    RepeatType recurringType, std::optional<base::Date> endDate, const std::string& notification,
    const std::string& comments, bool expired, base::Date lastRecurrDate,
    const std::shared_ptr<AccountRecord>& account) const
{
    auto values = RecurringTemplateStore::TemplateValues::transaction(transType, category, amount, startDate,
        recurringType, endDate, notification, comments, expired, lastRecurrDate);
    return RecurringTemplateStore::addRecurringTransaction(values, account);
}

std::shared_ptr<RecurringTransactions> RecurringTransactionsControl::addNewRecurringTransWithTransType(
    const std::string& transType, const base::Decimal& amount, const std::string& category, base::Date startDate,
    RepeatType recurringType, std::optional<base::Date> endDate, const std::string& notification,
    const std::string& comments, std::int64_t isExpired, base::Date lastRecurrDate, const std::string& unixTimeStamp,
    const std::string& modifiedTime, const std::shared_ptr<AccountRecord>& account) const
{
    auto values = RecurringTemplateStore::TemplateValues::transaction(
        transType, category, amount, startDate, recurringType, endDate, notification, comments, false, lastRecurrDate);
    values.expired = isExpired;
    values.unixTimeStamp = unixTimeStamp;
    values.modifiedTime = modifiedTime;
    return RecurringTemplateStore::addRecurringTransaction(values, account);
}

std::optional<services::RecurrenceRule> RecurringTransactionsControl::recurrenceRuleForRecurringType(
    RepeatType recurringType, std::optional<base::Date> until) const
{
    return RecurringTemplateStore::recurrenceRuleForRecurringType(recurringType, until);
}

void RecurringTransactionsControl::updateNotification(
    const std::string& notification, const std::shared_ptr<RecurringTransactions>& recurring) const
{
    auto context = recurring ? recurring->context() : nullptr;
    if (!context)
        return;
    context->performAndWait([&] {
        auto current = recurring->text("notification");
        if (ReminderOffsets::namesEvent(current))
            deleteEventWithFuture(current);
        recurring->setValue("notification",
            ReminderOffsets::isNoReminder(notification)
                ? notification
                : makeTemplateEvent(*recurring, NotificationCalculator::getDurationForNotification(notification)));
    });
}

void RecurringTransactionsControl::updateEventForRecurringTrans(
    const std::shared_ptr<RecurringTransactions>& recurring) const
{
    auto context = recurring ? recurring->context() : nullptr;
    if (!context)
        return;
    context->performAndWait([&] {
        auto reminder = recurring->text("notification");
        if (!ReminderOffsets::namesEvent(reminder))
            return;
        base::trace("    If notificationString is not equal to none");
        auto eventKit = VlxEventKit::sharedManager();
        auto event = eventKit ? eventKit->getEventWithIdentifier(reminder) : std::nullopt;
        // The alarm's offset is carried over in seconds, as it is: a text in between would be
        // measured in calendar days from now and change in a week with a clock change. A
        // missing alarm or event gives an alarm at the start.
        double alarmOffset = 0;
        if (event && event->alarmOffset) {
            base::trace("    If event alarms count greater than 0 removeAlarm");
            alarmOffset = *event->alarmOffset;
        }
        base::trace("    DeleteEventWithIdentifier " + recurring->text("notification") + ", deleteFutureEvents yes");
        deleteEventWithFuture(recurring->text("notification"));
        base::trace("    Update the event");
        recurring->setValue("notification", makeTemplateEvent(*recurring, alarmOffset));
    });
}

void RecurringTransactionsControl::deleteRecurrTransaction(
    const std::shared_ptr<RecurringTransactions>& recurring) const
{
    RecurringTemplateStore::deleteRecurringTransaction(recurring);
}

std::shared_ptr<RecurringTransactions> RecurringTransactionsControl::getRecurringTrans(
    const std::string& unixTimeStamp, const std::shared_ptr<data::Context>& context) const
{
    if (!context)
        return nullptr;
    data::FetchRequest request { "RecurringTransactions" };
    request.setPredicate(data::Predicate::format("unixTimeStamp = %@", { unixTimeStamp }));
    request.setFetchLimit(1);
    base::Status error;
    auto rows = context->executeFetchEx(request, error);
    return rows.empty() ? nullptr : rows.front();
}
