#include "platform/services/IcsEventStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <libical/ical.h>

#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/services/detail/Files.h"
#include "platform/services/detail/MainQueue.h"

namespace services {

namespace {

    constexpr const char* kProductId = "-//Tallibo//Tallibo Calendar//EN";
    constexpr size_t kMaxIterations = 200000; // a daily rule over 500 years; guards rules that never end

    struct ComponentDeleter {
        void operator()(icalcomponent* component) const { icalcomponent_free(component); }
    };
    using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

    struct IteratorDeleter {
        void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
    };
    using RecurIterator = std::unique_ptr<icalrecur_iterator, IteratorDeleter>;

    std::filesystem::path accessFile()
    {
        return base::Paths::calendar() / "Access";
    }

    icaltimetype toIcalTime(base::Date date)
    {
        auto seconds = static_cast<time_t>(std::floor(date.timeIntervalSince1970()));
        return icaltime_from_timet_with_zone(seconds, 0, icaltimezone_get_utc_timezone());
    }

    base::Date toDate(icaltimetype time)
    {
        const icaltimezone* zone = time.zone ? time.zone : icaltimezone_get_utc_timezone();
        return base::Date(static_cast<double>(icaltime_as_timet_with_zone(time, zone)));
    }

    const char* frequencyName(RecurrenceFrequency frequency)
    {
        switch (frequency) {
        case RecurrenceFrequency::Daily:
            return "DAILY";
        case RecurrenceFrequency::Weekly:
            return "WEEKLY";
        case RecurrenceFrequency::Monthly:
            return "MONTHLY";
        case RecurrenceFrequency::Yearly:
            return "YEARLY";
        }
        return "DAILY";
    }

    std::optional<RecurrenceFrequency> frequencyFrom(icalrecurrencetype_frequency frequency)
    {
        switch (frequency) {
        case ICAL_DAILY_RECURRENCE:
            return RecurrenceFrequency::Daily;
        case ICAL_WEEKLY_RECURRENCE:
            return RecurrenceFrequency::Weekly;
        case ICAL_MONTHLY_RECURRENCE:
            return RecurrenceFrequency::Monthly;
        case ICAL_YEARLY_RECURRENCE:
            return RecurrenceFrequency::Yearly;
        default:
            return std::nullopt;
        }
    }

    base::Status validate(const CalendarEvent& event)
    {
        if (event.endDate < event.startDate)
            return base::Status::error("The event ends before it starts");
        if (!event.recurrence)
            return base::Status::ok();
        if (event.recurrence->interval < 1)
            return base::Status::error("A recurrence interval must be at least 1");
        for (int day : event.recurrence->daysOfMonth) {
            if (day < 1 || day > 31)
                return base::Status::error("A day of the month must lie between 1 and 31");
        }
        return base::Status::ok();
    }

    std::string ruleText(const RecurrenceRule& rule)
    {
        std::ostringstream text;
        text << "FREQ=" << frequencyName(rule.frequency) << ";INTERVAL=" << rule.interval;
        if (!rule.daysOfMonth.empty()) {
            text << ";BYMONTHDAY=";
            for (size_t i = 0; i < rule.daysOfMonth.size(); ++i)
                text << (i ? "," : "") << rule.daysOfMonth[i];
        }
        if (rule.until) {
            auto until = toIcalTime(*rule.until);
            text << ";UNTIL=" << icaltime_as_ical_string(until);
        }
        return text.str();
    }

    icalcomponent* makeAlarm(const CalendarEvent& event)
    {
        auto* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(
            alarm, icalproperty_new_description(event.title.empty() ? "Reminder" : event.title.c_str()));
        auto offset = static_cast<int>(std::lround(*event.alarmOffset));
        icalcomponent_add_property(alarm, icalproperty_new_trigger(icaltriggertype_from_int(offset)));
        return alarm;
    }

    icalcomponent* makeEvent(const CalendarEvent& event)
    {
        auto* vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(vevent, icalproperty_new_uid(event.identifier.c_str()));
        icalcomponent_add_property(vevent, icalproperty_new_dtstamp(toIcalTime(base::Clock::now())));
        icalcomponent_add_property(vevent, icalproperty_new_dtstart(toIcalTime(event.startDate)));
        icalcomponent_add_property(vevent, icalproperty_new_dtend(toIcalTime(event.endDate)));
        icalcomponent_add_property(vevent, icalproperty_new_summary(event.title.c_str()));
        if (!event.notes.empty())
            icalcomponent_add_property(vevent, icalproperty_new_description(event.notes.c_str()));
        if (event.recurrence) {
            auto text = ruleText(*event.recurrence);
            icalcomponent_add_property(vevent, icalproperty_new_rrule(icalrecurrencetype_from_string(text.c_str())));
        }
        if (event.alarmOffset)
            icalcomponent_add_component(vevent, makeAlarm(event));
        return vevent;
    }

    std::optional<RecurrenceRule> readRule(icalcomponent* vevent)
    {
        auto* property = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY);
        if (!property)
            return std::nullopt;
        auto recurrence = icalproperty_get_rrule(property);
        auto frequency = frequencyFrom(recurrence.freq);
        if (!frequency)
            return std::nullopt;
        RecurrenceRule rule;
        rule.frequency = *frequency;
        rule.interval = std::max<int>(1, recurrence.interval);
        for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && recurrence.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            rule.daysOfMonth.push_back(recurrence.by_month_day[i]);
        if (!icaltime_is_null_time(recurrence.until))
            rule.until = toDate(recurrence.until);
        return rule;
    }

    std::optional<double> readAlarmOffset(icalcomponent* vevent, base::Date start)
    {
        auto* alarm = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT);
        if (!alarm)
            return std::nullopt;
        auto* property = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!property)
            return std::nullopt;
        auto trigger = icalproperty_get_trigger(property);
        if (!icaltime_is_null_time(trigger.time))
            return toDate(trigger.time).timeIntervalSinceDate(start);
        return static_cast<double>(icaldurationtype_as_int(trigger.duration));
    }

    CalendarEvent readEvent(icalcomponent* vevent)
    {
        CalendarEvent event;
        if (const char* uid = icalcomponent_get_uid(vevent))
            event.identifier = uid;
        event.calendarIdentifier = IcsEventStore::kCalendarIdentifier;
        if (const char* summary = icalcomponent_get_summary(vevent))
            event.title = summary;
        if (const char* description = icalcomponent_get_description(vevent))
            event.notes = description;
        event.startDate = toDate(icalcomponent_get_dtstart(vevent));
        auto end = icalcomponent_get_dtend(vevent);
        event.endDate = icaltime_is_null_time(end) ? event.startDate : toDate(end);
        event.alarmOffset = readAlarmOffset(vevent, event.startDate);
        event.recurrence = readRule(vevent);
        return event;
    }

    bool isMaster(icalcomponent* vevent)
    {
        return icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY) == nullptr;
    }

    bool hasUid(icalcomponent* vevent, const std::string& identifier)
    {
        const char* uid = icalcomponent_get_uid(vevent);
        return uid && identifier == uid;
    }

    icalcomponent* findMaster(icalcomponent* calendar, const std::string& identifier)
    {
        for (auto* vevent = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); vevent;
             vevent = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            if (isMaster(vevent) && hasUid(vevent, identifier))
                return vevent;
        }
        return nullptr;
    }

    // Removes every component of the series `identifier`: the event and any changed occurrences.
    int removeSeries(icalcomponent* calendar, const std::string& identifier)
    {
        std::vector<icalcomponent*> doomed;
        for (auto* vevent = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); vevent;
             vevent = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            if (hasUid(vevent, identifier))
                doomed.push_back(vevent);
        }
        for (auto* vevent : doomed) {
            icalcomponent_remove_component(calendar, vevent);
            icalcomponent_free(vevent);
        }
        return static_cast<int>(doomed.size());
    }

    Component newCalendar()
    {
        Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId));
        auto* name = icalproperty_new_x(IcsEventStore::kCalendarIdentifier);
        icalproperty_set_x_name(name, "X-WR-CALNAME");
        icalcomponent_add_property(calendar.get(), name);
        return calendar;
    }

    struct Loaded {
        Component calendar;
        base::Status status;
    };

    Loaded loadCalendar()
    {
        auto path = IcsEventStore::calendarFile();
        if (!std::filesystem::exists(path))
            return { newCalendar(), base::Status::ok() };
        auto text = detail::readFile(path);
        if (!text)
            return { nullptr, base::Status::error("Could not read the calendar " + path.string()) };
        Component calendar(icalcomponent_new_from_string(text->c_str()));
        if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
            return { nullptr, base::Status::error("The calendar " + path.string() + " is not an iCalendar file") };
        return { std::move(calendar), base::Status::ok() };
    }

    base::Status storeCalendar(icalcomponent* calendar)
    {
        char* text = icalcomponent_as_ical_string_r(calendar);
        if (!text)
            return base::Status::error("Could not write the calendar");
        auto status = detail::writeFileAtomically(IcsEventStore::calendarFile(), text);
        icalmemory_free_buffer(text);
        return status;
    }

    // The first occurrence of the series after its current start, if any.
    std::optional<icaltimetype> nextOccurrence(icalcomponent* vevent)
    {
        auto* property = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY);
        if (!property)
            return std::nullopt;
        auto start = icalcomponent_get_dtstart(vevent);
        RecurIterator iterator(icalrecur_iterator_new(icalproperty_get_rrule(property), start));
        if (!iterator)
            return std::nullopt;
        for (size_t i = 0; i < kMaxIterations; ++i) {
            auto next = icalrecur_iterator_next(iterator.get());
            if (icaltime_is_null_time(next))
                return std::nullopt;
            if (icaltime_compare(next, start) > 0)
                return next;
        }
        return std::nullopt;
    }

    // Moves the series to its next occurrence; false when it has none.
    bool dropFirstOccurrence(icalcomponent* vevent)
    {
        auto next = nextOccurrence(vevent);
        if (!next)
            return false;
        auto start = toDate(icalcomponent_get_dtstart(vevent));
        auto end = icalcomponent_get_dtend(vevent);
        double length = icaltime_is_null_time(end) ? 0 : toDate(end).timeIntervalSinceDate(start);
        auto newStart = toDate(*next);
        icalcomponent_set_dtstart(vevent, toIcalTime(newStart));
        if (!icaltime_is_null_time(end))
            icalcomponent_set_dtend(vevent, toIcalTime(newStart.dateByAddingTimeInterval(length)));
        return true;
    }

} // namespace

IcsEventStore::IcsEventStore(AccessPrompt prompt)
    : prompt_(std::move(prompt))
{
}

std::filesystem::path IcsEventStore::calendarFile()
{
    return base::Paths::calendar() / "Tallibo.ics";
}

CalendarAuthorization IcsEventStore::authorizationStatus() const
{
    auto answer = detail::readFile(accessFile());
    if (!answer)
        return CalendarAuthorization::NotDetermined;
    if (answer->starts_with("granted"))
        return CalendarAuthorization::Authorized;
    if (answer->starts_with("denied"))
        return CalendarAuthorization::Denied;
    return CalendarAuthorization::NotDetermined;
}

void IcsEventStore::requestAccess(std::function<void(bool granted)> completion)
{
    auto status = authorizationStatus();
    if (status == CalendarAuthorization::NotDetermined) {
        bool granted = prompt_ ? prompt_() : true;
        std::lock_guard lock(mutex_);
        // The answer counts for this run even if it cannot be kept on disk.
        (void)detail::writeFileAtomically(accessFile(), granted ? "granted\n" : "denied\n");
        status = granted ? CalendarAuthorization::Authorized : CalendarAuthorization::Denied;
    }
    if (!completion)
        return;
    bool granted = status == CalendarAuthorization::Authorized;
    detail::runOnMainQueue([completion = std::move(completion), granted] { completion(granted); });
}

std::string IcsEventStore::defaultCalendarIdentifier() const
{
    return kCalendarIdentifier;
}

std::vector<CalendarEvent> IcsEventStore::events() const
{
    std::lock_guard lock(mutex_);
    std::vector<CalendarEvent> result;
    auto loaded = loadCalendar();
    if (!loaded.calendar)
        return result;
    auto* calendar = loaded.calendar.get();
    for (auto* vevent = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); vevent;
         vevent = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (isMaster(vevent))
            result.push_back(readEvent(vevent));
    }
    std::stable_sort(result.begin(), result.end(),
        [](const CalendarEvent& a, const CalendarEvent& b) { return a.startDate < b.startDate; });
    return result;
}

base::Status IcsEventStore::saveEvent(CalendarEvent& event, EventSpan)
{
    if (authorizationStatus() != CalendarAuthorization::Authorized)
        return base::Status::error("Calendar access has not been granted");
    if (auto status = validate(event); !status)
        return status;
    std::lock_guard lock(mutex_);
    auto loaded = loadCalendar();
    if (!loaded.calendar)
        return loaded.status;
    CalendarEvent stored = event;
    if (stored.identifier.empty())
        stored.identifier = detail::makeUuid();
    stored.calendarIdentifier = kCalendarIdentifier;
    removeSeries(loaded.calendar.get(), stored.identifier);
    icalcomponent_add_component(loaded.calendar.get(), makeEvent(stored));
    if (auto status = storeCalendar(loaded.calendar.get()); !status)
        return status;
    event.identifier = stored.identifier;
    event.calendarIdentifier = stored.calendarIdentifier;
    return base::Status::ok();
}

std::optional<CalendarEvent> IcsEventStore::eventWithIdentifier(const std::string& identifier) const
{
    if (identifier.empty())
        return std::nullopt;
    std::lock_guard lock(mutex_);
    auto loaded = loadCalendar();
    if (!loaded.calendar)
        return std::nullopt;
    auto* vevent = findMaster(loaded.calendar.get(), identifier);
    if (!vevent)
        return std::nullopt;
    return readEvent(vevent);
}

base::Status IcsEventStore::removeEvent(const std::string& identifier, EventSpan span)
{
    if (identifier.empty())
        return base::Status::error("No event identifier given");
    std::lock_guard lock(mutex_);
    auto loaded = loadCalendar();
    if (!loaded.calendar)
        return loaded.status;
    auto* calendar = loaded.calendar.get();
    auto* vevent = findMaster(calendar, identifier);
    if (!vevent)
        return base::Status::error("No event with identifier \"" + identifier + "\"");
    if (span == EventSpan::FutureEvents || !dropFirstOccurrence(vevent))
        removeSeries(calendar, identifier);
    return storeCalendar(calendar);
}

std::vector<base::Date> occurrenceStarts(const CalendarEvent& event, base::Date from, base::Date to, size_t limit)
{
    // The start itself is always the first occurrence, even when it does not match the rule.
    std::vector<base::Date> starts;
    if (event.startDate >= from && event.startDate < to && limit > 0)
        starts.push_back(event.startDate);
    if (!event.recurrence)
        return starts;
    auto text = ruleText(*event.recurrence);
    RecurIterator iterator(
        icalrecur_iterator_new(icalrecurrencetype_from_string(text.c_str()), toIcalTime(event.startDate)));
    if (!iterator)
        return starts;
    for (size_t i = 0; i < kMaxIterations && starts.size() < limit; ++i) {
        auto next = icalrecur_iterator_next(iterator.get());
        if (icaltime_is_null_time(next))
            break;
        auto start = toDate(next);
        if (start >= to)
            break;
        if (start > event.startDate && start >= from)
            starts.push_back(start);
    }
    return starts;
}

} // namespace services
