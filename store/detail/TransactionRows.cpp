#include "store/detail/TransactionRows.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"

#include "store/ReminderOffsets.h"
#include "store/RowStamps.h"
#include "store/VXDateTimeUtils.h"
#include "store/VlxEventKit.h"
#include "store/detail/BalanceDay.h"
#include "store/detail/InsertRow.h"
#include "store/detail/PendingReminders.h"

namespace store::detail {

namespace {

    // Makes the reminder event of a one-off row and answers its identifier, or no reminder when
    // there is no calendar access or the calendar refuses the event (`made` then says why).
    std::string makeReminder(const std::string& notification, const std::string& category, const std::string& comments,
        base::Date date, base::Status& made)
    {
        const std::string noReminder(ReminderOffsets::kNoReminder);
        auto eventKit = VlxEventKit::sharedManager();
        if (!eventKit) {
            made = base::Status::other(VlxEventKit::noAccessMessage());
            return noReminder;
        }
        auto event = eventKit->getNewEventForDefaultStore();
        event.startDate = date;
        event.endDate = date;
        event.title = category;
        event.notes = comments + "- by Tallibo";
        event.alarmOffset = ReminderOffsets::durationForNotification(notification);
        if (made = eventKit->saveEvent(event, services::EventSpan::ThisEvent); !made)
            return noReminder;
        return event.identifier;
    }

} // namespace

std::vector<TransactionRows::ObjectPtr> TransactionRows::fetch(const std::shared_ptr<data::Context>& context,
    const data::Predicate& predicate, const std::vector<data::SortDescriptor>& sort) const
{
    if (!context)
        return {};
    base::Status error;
    return fetch(context, predicate, sort, error);
}

std::vector<TransactionRows::ObjectPtr> TransactionRows::fetch(const std::shared_ptr<data::Context>& context,
    const data::Predicate& predicate, const std::vector<data::SortDescriptor>& sort, base::Status& error) const
{
    if (!context) {
        error = base::Status::other("No store to read " + std::string(kind_.entity) + " from");
        return {};
    }
    data::FetchRequest request { std::string(kind_.entity) };
    request.setPredicate(predicate);
    request.setSortDescriptors(sort);
    auto rows = context->executeFetchEx(request, error);
    if (!error.isOk())
        base::log("Fetch of " + std::string(kind_.entity) + " failed: " + error.message());
    return rows;
}

base::Decimal TransactionRows::sumForAccount(const ObjectPtr& account, const data::Predicate& predicate) const
{
    base::Status error;
    return sumForAccount(account, predicate, error);
}

base::Decimal TransactionRows::sumForAccount(
    const ObjectPtr& account, const data::Predicate& predicate, base::Status& error) const
{
    auto context = account ? account->context() : nullptr;
    if (!context) {
        error = base::Status::other("No store to sum " + std::string(kind_.entity) + " in");
        return {};
    }
    data::FetchRequest request { std::string(kind_.entity) };
    request.setPredicate(predicate);
    request.setPropertiesToFetch({ { std::string(kind_.sumName), data::Expression::sum("amount") } });
    auto results = context->executeDictionaryFetchEx(request, error);
    if (error.isOk() && results.empty())
        error = base::Status::other("no result");
    if (!error.isOk()) {
        base::log("Sum of " + std::string(kind_.entity) + " failed: " + error.message());
        error = error.withPrefix("The sum of " + std::string(kind_.entity) + " failed: ");
        return {};
    }
    auto found = results.front().find(kind_.sumName);
    if (found == results.front().end() || !found->second.decimal())
        return {};
    return *found->second.decimal();
}

base::Decimal TransactionRows::totalForCategory(
    std::string_view category, const ObjectPtr& account, base::Date start, base::Date end) const
{
    return sumForAccount(account,
        data::Predicate::format(
            "date >= %@ and date < %@ and account = %@ and category = %@", { start, end, account, category }));
}

base::Decimal TransactionRows::amountForCategory(std::string_view category, const ObjectPtr& account) const
{
    return sumForAccount(account, data::Predicate::format("account = %@ and category = %@", { account, category }));
}

TransactionRows::ObjectPtr TransactionRows::newestForCategory(std::string_view category, const ObjectPtr& account) const
{
    auto context = account ? account->context() : nullptr;
    auto rows = fetch(context, data::Predicate::format("account = %@ and category = %@", { account, category }),
        { { "date", false } });
    return rows.empty() ? nullptr : rows.front();
}

base::Decimal TransactionRows::totalForAccount(const ObjectPtr& account) const
{
    auto tomorrow = base::Calendar::current().startOfNextDay(base::Clock::now());
    return sumForAccount(account, data::Predicate::format("date < %@ AND account = %@", { tomorrow, account }));
}

std::vector<TransactionRows::ObjectPtr> TransactionRows::recentForAccount(
    const ObjectPtr& account, std::size_t limit) const
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return {};
    data::FetchRequest request { std::string(kind_.entity) };
    request.setPredicate(data::Predicate::format("account = %@ AND date <= %@", { account, base::Clock::now() }));
    request.setSortDescriptors({ { "date", false } });
    request.setFetchLimit(limit);
    base::Status error;
    return context->executeFetchEx(request, error);
}

TransactionRows::ObjectPtr TransactionRows::add(const std::optional<base::Decimal>& amount, const std::string& category,
    base::Date date, const std::string& notification, const std::string& comments, const ObjectPtr& recurring,
    const ObjectPtr& account, const std::optional<RowStampTexts>& stamps, base::Status* reminder) const
{
    auto context = account ? account->context() : nullptr;
    if (!amount || !context)
        return nullptr;
    ObjectPtr row;
    context->performAndWait([&] {
        data::Dictionary values { { "amount", *amount }, { "category", category }, { "date", date },
            { "comments", comments }, { "account", account }, { "creationDate", base::Clock::now() },
            { "notification", std::string(ReminderOffsets::kNoReminder) },
            { "unixTimeStamp", stamps ? stamps->unixTimeStamp : RowStamps::unixTimeStampNow() },
            { "modifiedTime", stamps ? stamps->modifiedTime : RowStamps::modifiedTimeNow() },
            { RowStamps::kIdentityKey, RowStamps::newIdentity() } };
        if (recurring)
            values.emplace("recurring", recurring);
        row = insertRow(*context, kind_.entity, values);
        if (!row)
            return;
        if (BalanceDay::counts(*context, date))
            account->setValue(kind_.totalKey, account->decimal(kind_.totalKey) + *amount);
        // A row of a repeating template has no event of its own: the template carries one.
        if (!recurring && !ReminderOffsets::isNoReminder(notification)) {
            base::Status made;
            auto identifier = makeReminder(notification, category, comments, date, made);
            if (reminder)
                *reminder = made;
            row->setValue("notification", identifier);
            if (!ReminderOffsets::isNoReminder(identifier))
                PendingReminders::add(row, identifier, services::EventSpan::ThisEvent);
        }
    });
    return row;
}

void TransactionRows::remove(const ObjectPtr& row) const
{
    auto context = row ? row->context() : nullptr;
    if (!context)
        return;
    context->performAndWait([&] {
        auto notification = row->text("notification");
        if (ReminderOffsets::namesEvent(notification)) {
            if (auto eventKit = VlxEventKit::sharedManager())
                eventKit->deleteEventWithIdentifier(notification);
        }
        auto account = row->object("account");
        if (account && BalanceDay::countsRow(*context, *row))
            account->setValue(kind_.totalKey, account->decimal(kind_.totalKey) - row->decimal("amount"));
        context->deleteObject(row);
    });
}

} // namespace store::detail
