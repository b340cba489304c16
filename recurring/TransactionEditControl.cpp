#include "recurring/TransactionEditControl.h"

#include <functional>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Predicate.h"
#include "recurring/NotificationCalculator.h"
#include "recurring/detail/RecurringSave.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/RecurringTemplateStore.h"
#include "store/ReminderOffsets.h"
#include "store/StoreEvents.h"
#include "store/VlxEventKit.h"

namespace {

bool hasEvent(const std::string& notification)
{
    return !notification.empty() && notification != "None";
}

std::string trimmed(const std::string& text)
{
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string eventReminderText(const std::string& identifier)
{
    if (!hasEvent(identifier))
        return "None";
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit)
        return "None";
    auto event = eventKit->getEventWithIdentifier(identifier);
    if (!event || !event->alarmOffset)
        return "None";
    return trimmed(NotificationCalculator::getNotificationStringForDuration(*event->alarmOffset));
}

// The calendar work of one edit: events made before the save (removed again when it fails) and
// changes to existing events, made only once the save succeeded.
class CalendarPlan {
public:
    void made(const std::string& identifier, services::EventSpan span)
    {
        if (hasEvent(identifier))
            made_.push_back({ identifier, span });
    }
    void removeAfterSave(const std::string& identifier, services::EventSpan span)
    {
        if (hasEvent(identifier))
            removals_.push_back({ identifier, span });
    }
    void changeAfterSave(std::function<void()> change) { changes_.push_back(std::move(change)); }

    void saved()
    {
        auto eventKit = VlxEventKit::sharedManager();
        if (!eventKit)
            return;
        for (const auto& removal : removals_)
            eventKit->deleteEventWithIdentifier(removal.identifier, removal.span);
        for (const auto& change : changes_)
            change();
    }
    void failed()
    {
        auto eventKit = VlxEventKit::sharedManager();
        if (!eventKit)
            return;
        for (const auto& event : made_)
            eventKit->deleteEventWithIdentifier(event.identifier, event.span);
    }

private:
    struct Event {
        std::string identifier;
        services::EventSpan span;
    };
    std::vector<Event> made_;
    std::vector<Event> removals_;
    std::vector<std::function<void()>> changes_;
};

std::string notesFor(const std::string& comments)
{
    return comments + "- by Tallibo";
}

// A new one-off reminder event at the date; its identifier, or "None" without calendar access.
std::string makeRowEvent(const TransactionEdit& edit)
{
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit)
        return "None";
    auto event = eventKit->getNewEventForDefaultStore();
    event.startDate = edit.date;
    event.endDate = edit.date;
    event.title = edit.category;
    event.notes = notesFor(edit.comments);
    event.alarmOffset = ReminderOffsets::durationForNotification(edit.notification);
    if (!eventKit->saveEvent(event, services::EventSpan::ThisEvent))
        return "None";
    return event.identifier;
}

// Moves an existing event to the edit's date, alarm, title and notes; a repeating template's
// event keeps its start and its rule.
void updateEvent(const std::string& identifier, const TransactionEdit& edit, bool isTemplate)
{
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit)
        return;
    auto event = eventKit->getEventWithIdentifier(identifier);
    if (!event)
        return;
    if (!isTemplate) {
        event->startDate = edit.date;
        event->endDate = edit.date;
    }
    event->title = edit.category;
    event->notes = notesFor(edit.comments);
    event->alarmOffset = ReminderOffsets::durationForNotification(edit.notification);
    if (!eventKit->saveEvent(*event, isTemplate ? services::EventSpan::FutureEvents : services::EventSpan::ThisEvent))
        base::log("The reminder of an edited transaction could not be moved");
}

// Deletes the template's rows dated after now, except `keep`, as its removal does.
void purgeFutureRows(const std::shared_ptr<data::Object>& recurring, const std::shared_ptr<data::Object>& keep)
{
    auto context = recurring->context();
    auto account = recurring->object("account");
    if (!context || !account || recurring->integer("expired") != 0)
        return;
    bool isIncome = recurring->text("transactionType") == "Income";
    data::FetchRequest request { isIncome ? "Income" : "Expense" };
    request.setPredicate(data::Predicate::format(
        "account = %@ AND date > %@ AND recurring = %@", { account, base::Clock::now(), recurring }));
    base::Status error;
    for (const auto& generated : context->executeFetchEx(request, error)) {
        if (generated == keep)
            continue;
        if (isIncome)
            IncomeControl().deleteIncome(generated);
        else
            ExpenseControl().deleteExpense(generated);
    }
}

} // namespace

std::string TransactionEditControl::reminderTextOf(const std::shared_ptr<data::Object>& row)
{
    if (!row)
        return "None";
    auto own = row->text("notification");
    if (hasEvent(own))
        return eventReminderText(own);
    if (auto recurring = row->object("recurring"))
        return eventReminderText(recurring->text("notification"));
    return "None";
}

std::string TransactionEditControl::recurringTypeOf(const std::shared_ptr<data::Object>& row)
{
    auto recurring = row ? row->object("recurring") : nullptr;
    return recurring ? recurring->text("recurringType") : "None";
}

std::optional<base::Date> TransactionEditControl::endDateOf(const std::shared_ptr<data::Object>& row)
{
    auto recurring = row ? row->object("recurring") : nullptr;
    if (!recurring)
        return std::nullopt;
    return recurring::detail::endDateOf(*recurring);
}

base::Status TransactionEditControl::applyEdit(
    const std::shared_ptr<data::Object>& row, const TransactionEdit& edit) const
{
    auto context = row ? row->context() : nullptr;
    if (!context || row->isDeleted())
        return base::Status::error("The transaction is gone");
    if (!(edit.amount > base::Decimal()))
        return base::Status::error("The amount must be greater than 0");
    bool isRepeat = edit.recurringType != "None";
    if (isRepeat && edit.endDate && *edit.endDate < edit.date)
        return base::Status::error("The end date lies before the start date");

    CalendarPlan calendar;
    std::vector<std::shared_ptr<AccountRecord>> accounts;
    base::Status status;
    context->performAndWait([&] {
        const bool isIncome = row->entityName() == "Income";
        auto oldAccount = row->object("account");
        auto account = edit.account ? edit.account : oldAccount;
        auto oldTemplate = row->object("recurring");
        const std::string oldType = oldTemplate ? oldTemplate->text("recurringType") : "None";
        const std::string ownEvent = row->text("notification");

        // 1. The row's own values.
        row->setValue("account", account);
        row->setValue("amount", edit.amount);
        row->setValue("category", edit.category);
        row->setValue("date", edit.date);
        row->setValue("comments", edit.comments);

        // 2. The repetition: a new repeat type replaces the template by one made from the
        // edited values, with the reminder; an unchanged one keeps it and takes the new end.
        std::shared_ptr<data::Object> recurring = oldTemplate;
        if (edit.recurringType != oldType) {
            if (oldTemplate) {
                purgeFutureRows(oldTemplate, row);
                calendar.removeAfterSave(oldTemplate->text("notification"), services::EventSpan::FutureEvents);
                context->deleteObject(oldTemplate);
            }
            recurring = nullptr;
            if (isRepeat) {
                RecurringTemplateStore::TemplateValues values;
                values.transactionType = isIncome ? "Income" : "Expense";
                values.amount = edit.amount;
                values.category = edit.category;
                values.startDate = edit.date;
                values.recurringType = edit.recurringType;
                values.endDate = edit.endDate;
                values.notification = edit.notification;
                values.comments = edit.comments;
                values.lastRecurrDate = edit.date;
                recurring = RecurringTemplateStore::addRecurringTransaction(values, account);
                if (!recurring) {
                    status = base::Status::error("The repeating template could not be made");
                    return;
                }
                calendar.made(recurring->text("notification"), services::EventSpan::FutureEvents);
                // The template's event carries the reminder from now on.
                calendar.removeAfterSave(ownEvent, services::EventSpan::ThisEvent);
                row->setValue("notification", "None");
            }
            row->setValue("recurring", recurring ? data::Value(recurring) : data::Value());
        } else if (recurring) {
            recurring->setValue("endDate", edit.endDate ? data::Value(*edit.endDate) : data::Value());
        }

        // 3. The reminder: in the row's own event while it has one or no template, else in the
        // template's. A new template above already carries the edited reminder.
        const bool newTemplate = recurring && recurring != oldTemplate;
        if (!newTemplate) {
            const bool onRow = !recurring || hasEvent(ownEvent);
            auto& holder = onRow ? row : recurring;
            const std::string identifier = holder->text("notification");
            if (edit.notification == "None") {
                calendar.removeAfterSave(
                    identifier, onRow ? services::EventSpan::ThisEvent : services::EventSpan::FutureEvents);
                if (hasEvent(identifier))
                    holder->setValue("notification", "None");
            } else if (hasEvent(identifier)) {
                auto copy = edit;
                bool isTemplate = !onRow;
                calendar.changeAfterSave([identifier, copy, isTemplate] { updateEvent(identifier, copy, isTemplate); });
            } else if (onRow) {
                auto made = makeRowEvent(edit);
                calendar.made(made, services::EventSpan::ThisEvent);
                row->setValue("notification", made);
            } else {
                auto startDate = recurring->date("startDate");
                auto eventKit = VlxEventKit::sharedManager();
                if (eventKit) {
                    auto event = eventKit->getNewEventForDefaultStore();
                    event.startDate = startDate;
                    event.endDate = startDate;
                    event.title = edit.category;
                    event.notes = notesFor(edit.comments);
                    event.alarmOffset = ReminderOffsets::durationForNotification(edit.notification);
                    event.recurrence = RecurringTemplateStore::recurrenceRuleForRecurringType(
                        recurring->text("recurringType"), recurring::detail::endDateOf(*recurring));
                    if (eventKit->saveEvent(event, services::EventSpan::ThisEvent)) {
                        calendar.made(event.identifier, services::EventSpan::FutureEvents);
                        recurring->setValue("notification", event.identifier);
                    }
                }
            }
        }

        status = recurring::detail::saveOrRollBack(context, "an edited transaction");
        accounts = { oldAccount };
        if (account != oldAccount)
            accounts.push_back(account);
    });
    if (!status.isOk()) {
        calendar.failed();
        return status;
    }
    calendar.saved();
    for (const auto& account : accounts)
        StoreEvents::refreshRecentQueueForAccount(account);
    if (auto balances = AccountManager().updateAccountBalance(); !balances.isOk())
        base::log("The account totals could not be recomputed after an edit: " + balances.message());
    return base::Status();
}
