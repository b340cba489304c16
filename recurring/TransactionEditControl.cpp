#include "recurring/TransactionEditControl.h"

#include <functional>
#include <vector>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Predicate.h"

#include "recurring/NotificationCalculator.h"
#include "recurring/RecurringSeries.h"
#include "recurring/detail/CatchUp.h"
#include "recurring/detail/RecurringGenerator.h"
#include "recurring/detail/RecurringSave.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/RecurringTemplateStore.h"
#include "store/ReminderOffsets.h"
#include "store/RepetitionEnd.h"
#include "store/RowStamps.h"
#include "store/StoreEvents.h"
#include "store/TransferLegs.h"
#include "store/VlxEventKit.h"

namespace {

std::string trimmed(const std::string& text)
{
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool hasEvent(const std::string& notification)
{
    return ReminderOffsets::namesEvent(notification);
}

std::string noReminderText()
{
    return std::string(ReminderOffsets::kNoReminder);
}

std::string eventReminderText(const std::string& identifier)
{
    if (!hasEvent(identifier))
        return noReminderText();
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit)
        return noReminderText();
    auto event = eventKit->getEventWithIdentifier(identifier);
    if (!event || !event->alarmOffset)
        return noReminderText();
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

// A new one-off reminder event at the date; its identifier, or no reminder without calendar access.
std::string makeRowEvent(const TransactionEdit& edit)
{
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit)
        return noReminderText();
    auto event = eventKit->getNewEventForDefaultStore();
    event.startDate = edit.date;
    event.endDate = edit.date;
    event.title = edit.category;
    event.notes = notesFor(edit.comments);
    event.alarmOffset = ReminderOffsets::durationForNotification(edit.notification);
    if (!eventKit->saveEvent(event, services::EventSpan::ThisEvent))
        return noReminderText();
    return event.identifier;
}

// Moves a row's own event to the edit's date, alarm, title and notes.
void updateRowEvent(const std::string& identifier, const TransactionEdit& edit)
{
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit)
        return;
    auto event = eventKit->getEventWithIdentifier(identifier);
    if (!event)
        return;
    event->startDate = edit.date;
    event->endDate = edit.date;
    event->title = edit.category;
    event->notes = notesFor(edit.comments);
    event->alarmOffset = ReminderOffsets::durationForNotification(edit.notification);
    if (!eventKit->saveEvent(*event, services::EventSpan::ThisEvent))
        base::log("The reminder of an edited transaction could not be moved");
}

// What a template's repeating event shows: the template's own values, never those of one
// occurrence edited on its own.
struct TemplateEvent {
    base::Date startDate;
    RepeatType recurringType;
    std::optional<base::Date> endDate;
    std::string title;
    std::string notes;

    static TemplateEvent of(const data::Object& recurring)
    {
        return { recurring.date("startDate"), RecurringTemplateStore::ruleTypeOf(recurring),
            recurring::detail::endDateOf(recurring), recurring.text("category"), notesFor(recurring.text("comments")) };
    }
};

// Gives a template's event the edit's alarm and the template's occurrences (its rule ends at the
// template's end), title and notes.
void updateTemplateEvent(const std::string& identifier, const TemplateEvent& values, double alarmOffset)
{
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit)
        return;
    auto event = eventKit->getEventWithIdentifier(identifier);
    if (!event)
        return;
    (void)RecurringTemplateStore::setTemplateOccurrences(
        *event, values.startDate, values.recurringType, values.endDate);
    event->title = values.title;
    event->notes = values.notes;
    event->alarmOffset = alarmOffset;
    if (!eventKit->saveEvent(*event, services::EventSpan::FutureEvents))
        base::log("The reminder of an edited repeating transaction could not be moved");
}

using Generator = recurring::detail::RecurringGenerator;

// A new end of the template's repetition: the rows after the end's day go with their reminders,
// and the template counts as booked up to its last occurrence before that day's end, so the
// engine books nothing past it. The expired mark goes; the engine sets it again when the end has
// passed, and a later end (or none) lets it book on.
base::Status changeEnd(const std::shared_ptr<data::Object>& recurring, std::optional<base::Date> endDate,
    const std::shared_ptr<data::Object>& keep)
{
    if (recurring::detail::endDateOf(*recurring) == endDate)
        return base::Status();
    recurring->setValue("endDate", endDate ? data::Value(*endDate) : data::Value());
    recurring->setValue("expired", 0);
    if (!endDate)
        return base::Status();
    auto cut = base::Calendar::current().startOfNextDay(*endDate);
    if (auto status = Generator::of(*recurring).deleteRows(recurring, cut, Generator::From::AtOrAfter, keep);
        !status.isOk())
        return status;
    if (recurring->date("lastReccurDate") < cut)
        return base::Status();
    auto series = recurring::detail::seriesOf(*recurring, "lastReccurDate");
    if (!series)
        return base::Status();
    auto next = series->firstAfter(cut.dateByAddingTimeInterval(-0.001));
    recurring->setValue("lastReccurDate", next.index > 0 ? series->occurrence(next.index - 1) : series->anchor());
    return base::Status();
}

// Deletes the template's rows dated after now, except `keep`, as its removal does.
base::Status purgeFutureRows(const std::shared_ptr<data::Object>& recurring, const std::shared_ptr<data::Object>& keep)
{
    if (recurring->integer("expired") != 0)
        return base::Status();
    return Generator::of(*recurring).deleteRows(recurring, base::Clock::now(), Generator::From::After, keep);
}

// The latest date the template's rows up to `now` hold, other than `edited`'s: those rows stay
// when the template is replaced. Nothing when there are none.
std::optional<base::Date> lastKeptDate(
    const std::shared_ptr<data::Object>& recurring, const std::shared_ptr<data::Object>& edited, base::Date now)
{
    std::optional<base::Date> last;
    const char* rows = recurring->text("transactionType") == "Income" ? "income" : "expense";
    for (const auto& booked : recurring->objects(rows)) {
        if (booked == edited || booked->isDeleted())
            continue;
        auto date = booked->date("date");
        if (!(date > now) && (!last || *last < date))
            last = date;
    }
    return last;
}

// Where a new series that replaces an old one counts as booked up to: its last occurrence before
// the day after the old series' last row that stays, so that it books nothing on a day, or in a
// stretch of days, the old series has booked already. Its start when the old series kept nothing
// after it.
base::Date bookedUpTo(base::Date start, RepeatType recurringType, std::optional<base::Date> oldLast)
{
    if (!oldLast || !(start < *oldLast))
        return start;
    auto series = RecurringSeries::make(start, recurringType);
    if (!series)
        return start;
    auto cut = base::Calendar::current().startOfNextDay(*oldLast);
    // The earliest occurrence at or after the cut; the one before it is the last one covered.
    auto next = series->firstAfter(cut.dateByAddingTimeInterval(-0.001));
    return next.index > 0 ? series->occurrence(next.index - 1) : start;
}

// Gives the series the edited repetition from the edited row on: the template keeps its identity
// (which backups carry and restores match on), takes the edited values and account, is anchored
// at the row's date and counts as booked up to `lastBooked`.
void reanchor(const std::shared_ptr<data::Object>& recurring, const TransactionEdit& edit,
    const std::shared_ptr<data::Object>& account, base::Date lastBooked)
{
    recurring->setValue("account", account);
    recurring->setValue("amount", edit.amount);
    recurring->setValue("category", edit.category);
    recurring->setValue("comments", edit.comments);
    recurring->setValue("startDate", edit.date);
    recurring->setValue("recurringType", std::string(edit.recurringType.text()));
    recurring->setValue("endDate", edit.endDate ? data::Value(*edit.endDate) : data::Value());
    recurring->setValue("lastReccurDate", lastBooked);
    recurring->setValue("expired", 0);
    recurring->setValue("modifiedTime", RowStamps::modifiedTimeNow());
}

} // namespace

std::string TransactionEditControl::reminderTextOf(const std::shared_ptr<data::Object>& row)
{
    if (!row)
        return noReminderText();
    auto own = row->text("notification");
    if (hasEvent(own))
        return eventReminderText(own);
    if (auto recurring = row->object("recurring"))
        return eventReminderText(recurring->text("notification"));
    return noReminderText();
}

RepeatType TransactionEditControl::recurringTypeOf(const std::shared_ptr<data::Object>& row)
{
    auto recurring = row ? row->object("recurring") : nullptr;
    if (!recurring)
        return RepeatType::None;
    return RepeatType::fromText(recurring->text("recurringType")).value_or(RepeatType::None);
}

std::optional<base::Date> TransactionEditControl::endDateOf(const std::shared_ptr<data::Object>& row)
{
    auto recurring = row ? row->object("recurring") : nullptr;
    if (!recurring)
        return std::nullopt;
    return recurring::detail::endDateOf(*recurring);
}

base::Status TransactionEditControl::applyEdit(
    const std::shared_ptr<data::Object>& row, const TransactionEdit& edit, StoredReferences::Missing* missing) const
{
    auto context = row ? row->context() : nullptr;
    if (!context || row->isDeleted())
        return base::Status::notFound("The transaction is gone");
    if (!(edit.amount > base::Decimal()))
        return base::Status::other("The amount must be greater than 0");
    bool isRepeat = edit.recurringType.repeats();
    if (isRepeat && RepetitionEnd::isBeforeStart(edit.date, edit.endDate))
        return base::Status::other(RepetitionEnd::beforeStartMessage());
    // A transfer's amount and time are those of both its sides; one side alone cannot change them.
    if (auto blocked = TransferLegs::twinBlockingEdit(row, edit.amount, edit.date)) {
        if (!blocked.readError.isOk())
            return blocked.readError;
        auto other = blocked.twin->object("account");
        return base::Status::other(
            "The transaction is one side of a transfer with " + (other ? other->text("name") : std::string()));
    }

    CalendarPlan calendar;
    base::Status status;
    auto locked = context->performWriting([&] {
        const bool isIncome = row->entityName() == "Income";
        auto oldAccount = row->object("account");
        auto account = edit.account ? edit.account : oldAccount;
        // Another program may have deleted the account or the new category since the form showed
        // them; with the write lock held nothing can delete them before the commit. A category the
        // edit keeps is the row's own and stays, whatever became of it.
        if (status = StoredReferences::checkAccount(*context, account, missing); !status.isOk())
            return;
        if (edit.category != row->text("category")) {
            const auto kind
                = isIncome ? StoredReferences::CategoryKind::Income : StoredReferences::CategoryKind::Expense;
            if (status = StoredReferences::checkCategory(*context, kind, edit.category, missing); !status.isOk())
                return;
        }
        auto oldTemplate = row->object("recurring");
        const auto oldType = recurringTypeOf(row);
        const std::string ownEvent = row->text("notification");

        // 1. The row's own values.
        row->setValue("account", account);
        row->setValue("amount", edit.amount);
        row->setValue("category", edit.category);
        row->setValue("date", edit.date);
        row->setValue("comments", edit.comments);
        // The change stamp tells an edited row from one as booked (a purge never takes it).
        row->setValue("modifiedTime", RowStamps::modifiedTimeNow());

        // 2. The repetition. A series keeps its template, and so its identity, through every
        // edit: a new repeat type re-anchors it at the row's date with the edited values, as the
        // recurring screen re-anchors it; no repetition ends it and the row stands alone; an unchanged
        // repeat type keeps the template and takes the new end.
        std::shared_ptr<data::Object> recurring = oldTemplate;
        bool reanchored = false;
        auto fail = [&](base::Status why) {
            context->rollback();
            status = std::move(why);
        };
        if (edit.recurringType != oldType) {
            // The old rule's rows up to now stay as they were: the new one starts after them.
            const auto oldLast = oldTemplate ? lastKeptDate(oldTemplate, row, base::Clock::now()) : std::nullopt;
            if (oldTemplate) {
                if (auto purged = purgeFutureRows(oldTemplate, row); !purged.isOk())
                    return fail(purged);
            }
            if (oldTemplate && isRepeat) {
                reanchor(oldTemplate, edit, account, bookedUpTo(edit.date, edit.recurringType, oldLast));
                reanchored = true;
            } else if (oldTemplate) {
                calendar.removeAfterSave(oldTemplate->text("notification"), services::EventSpan::FutureEvents);
                context->deleteObject(oldTemplate);
                recurring = nullptr;
            } else if (isRepeat) {
                auto values = RecurringTemplateStore::TemplateValues::transaction(isIncome ? "Income" : "Expense",
                    edit.category, edit.amount, edit.date, edit.recurringType, edit.endDate, edit.notification,
                    edit.comments, false, edit.date);
                recurring = RecurringTemplateStore::addRecurringTransaction(values, account);
                if (!recurring)
                    return fail(base::Status::other("The repeating template could not be made"));
                calendar.made(recurring->text("notification"), services::EventSpan::FutureEvents);
            }
            if (recurring) {
                // The template's event carries the reminder from now on.
                calendar.removeAfterSave(ownEvent, services::EventSpan::ThisEvent);
                row->setValue("notification", noReminderText());
            }
            row->setValue("recurring", recurring ? data::Value(recurring) : data::Value());
        } else if (recurring) {
            if (auto ended = changeEnd(recurring, edit.endDate, row); !ended.isOk())
                return fail(ended);
        }

        // 3. The reminder: in the row's own event while it has one or no template, else in the
        // template's. A new template above already carries the edited reminder.
        const bool newTemplate = recurring && recurring != oldTemplate;
        if (!newTemplate) {
            const bool onRow = !recurring || (!reanchored && hasEvent(ownEvent));
            auto& holder = onRow ? row : recurring;
            const std::string identifier = holder->text("notification");
            if (ReminderOffsets::isNoReminder(edit.notification)) {
                calendar.removeAfterSave(
                    identifier, onRow ? services::EventSpan::ThisEvent : services::EventSpan::FutureEvents);
                if (hasEvent(identifier))
                    holder->setValue("notification", noReminderText());
            } else if (hasEvent(identifier) && onRow) {
                calendar.changeAfterSave([identifier, copy = edit] { updateRowEvent(identifier, copy); });
            } else if (hasEvent(identifier)) {
                calendar.changeAfterSave([identifier, values = TemplateEvent::of(*recurring),
                                             offset = ReminderOffsets::durationForNotification(edit.notification)] {
                    updateTemplateEvent(identifier, values, offset);
                });
            } else if (onRow) {
                auto made = makeRowEvent(edit);
                calendar.made(made, services::EventSpan::ThisEvent);
                row->setValue("notification", made);
            } else {
                auto values = TemplateEvent::of(*recurring);
                auto eventKit = VlxEventKit::sharedManager();
                if (eventKit) {
                    auto event = eventKit->getNewEventForDefaultStore();
                    event.startDate = values.startDate;
                    event.endDate = values.startDate;
                    (void)RecurringTemplateStore::setTemplateOccurrences(
                        event, values.startDate, values.recurringType, values.endDate);
                    event.title = values.title;
                    event.notes = values.notes;
                    event.alarmOffset = ReminderOffsets::durationForNotification(edit.notification);
                    if (eventKit->saveEvent(event, services::EventSpan::ThisEvent)) {
                        calendar.made(event.identifier, services::EventSpan::FutureEvents);
                        recurring->setValue("notification", event.identifier);
                    }
                }
            }
        }

        status = recurring::detail::saveOrRollBack(context, "an edited transaction");
    });
    if (!locked.isOk())
        status = locked.withPrefix("The edit could not be saved: ");
    if (!status.isOk()) {
        calendar.failed();
        return status;
    }
    calendar.saved();
    if (auto balances = AccountManager().updateAccountBalance(); !balances.isOk())
        base::log("The account totals could not be recomputed after an edit: " + balances.message());
    return base::Status();
}
