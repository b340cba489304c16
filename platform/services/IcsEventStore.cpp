#include "platform/services/IcsEventStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include <libical/ical.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/base/TimeZone.h"
#include "platform/services/detail/Files.h"
#include "platform/services/detail/MainQueue.h"

namespace services {

namespace {

    constexpr const char* kProductId = "-//Tallibo//Tallibo Calendar//EN";
    constexpr size_t kMaxIterations = 200000; // a daily rule over 500 years; guards rules that never end
    constexpr size_t kMaxZoneOnsets = 1000; // a zone's yearly rule runs for decades at most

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

    // The zone times are written and repeated in: the user's, when libical has its rules; else UTC.
    struct Zone {
        icaltimezone* zone = nullptr; // nullptr: UTC
        std::string identifier; // the IANA name, written as TZID
    };

    Zone userZone()
    {
        auto identifier = base::TimeZone::device().identifier();
        auto* zone = icaltimezone_get_builtin_timezone(identifier.c_str());
        if (!zone || zone == icaltimezone_get_utc_timezone())
            return {};
        return { zone, identifier };
    }

    icaltimetype utcTime(base::Date date)
    {
        auto seconds = static_cast<time_t>(std::floor(date.timeIntervalSince1970()));
        return icaltime_from_timet_with_zone(seconds, 0, icaltimezone_get_utc_timezone());
    }

    // The wall-clock time of `date` in `zone`, carrying the zone.
    icaltimetype zonedTime(base::Date date, const Zone& zone)
    {
        auto utc = utcTime(date);
        return zone.zone ? icaltime_convert_to_zone(utc, zone.zone) : utc;
    }

    // A floating time (no zone given) is read as the user's wall-clock time.
    base::Date toDate(icaltimetype time)
    {
        const icaltimezone* zone = time.zone;
        if (!zone)
            zone = userZone().zone;
        if (!zone)
            zone = icaltimezone_get_utc_timezone();
        return base::Date(static_cast<double>(icaltime_as_timet_with_zone(time, zone)));
    }

    // Names the zone of a date-time property's value (none is needed for UTC).
    icalproperty* withZone(icalproperty* property, const Zone& zone)
    {
        if (zone.zone)
            icalproperty_add_parameter(property, icalparameter_new_tzid(zone.identifier.c_str()));
        return property;
    }

    // The value of a date-time property with its zone: libical resolves a TZID with the file's
    // VTIMEZONE of that name, else with its own zone data. Null when the property is missing.
    icaltimetype zonedValue(icalcomponent* vevent, icalproperty_kind kind)
    {
        auto* property = icalcomponent_get_first_property(vevent, kind);
        if (!property)
            return icaltime_null_time();
        return icalproperty_get_datetime_with_component(property, vevent);
    }

    // A zone observance whose rule ends (UNTIL or COUNT) written as the list of its onsets (RDATE)
    // instead: the same definition, which every reader can expand. (An UNTIL in a zone definition
    // is in UTC while the onsets are in local time, which some readers refuse.)
    void listOnsetsOfEndingRule(icalcomponent* observance)
    {
        auto* ruleProperty = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY);
        auto* offsetProperty = icalcomponent_get_first_property(observance, ICAL_TZOFFSETFROM_PROPERTY);
        if (!ruleProperty || !offsetProperty)
            return;
        auto rule = icalproperty_get_rrule(ruleProperty);
        if (icaltime_is_null_time(rule.until) && rule.count == 0)
            return;
        auto until = rule.until;
        int count = rule.count;
        rule.until = icaltime_null_time();
        rule.count = 0;
        auto start = icalcomponent_get_dtstart(observance);
        int offsetFrom = icalproperty_get_tzoffsetfrom(offsetProperty);
        RecurIterator iterator(icalrecur_iterator_new(rule, start));
        if (!iterator)
            return;
        int seen = 0;
        for (size_t i = 0; i < kMaxZoneOnsets; ++i) {
            auto onset = icalrecur_iterator_next(iterator.get());
            if (icaltime_is_null_time(onset) || (count > 0 && seen >= count))
                break;
            ++seen;
            if (!icaltime_is_null_time(until)) {
                // The onset's local time less the offset in force before it is its moment in UTC.
                auto utc = icaltime_add(onset, icaldurationtype_from_int(-offsetFrom));
                utc.zone = icaltimezone_get_utc_timezone();
                if (icaltime_compare(utc, until) > 0)
                    break;
            }
            if (icaltime_compare(onset, start) == 0)
                continue; // DTSTART is the first onset already
            icaldatetimeperiodtype value {};
            value.time = onset;
            value.period = icalperiodtype_null_period();
            icalcomponent_add_property(observance, icalproperty_new_rdate(value));
        }
        icalcomponent_remove_property(observance, ruleProperty);
        icalproperty_free(ruleProperty);
    }

    // The calendar keeps one VTIMEZONE per zone its events use, named by the zone's IANA name.
    void addZoneDefinition(icalcomponent* calendar, const Zone& zone)
    {
        if (!zone.zone)
            return;
        for (auto* known = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); known;
             known = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
            auto* tzid = icalcomponent_get_first_property(known, ICAL_TZID_PROPERTY);
            if (tzid && zone.identifier == icalproperty_get_tzid(tzid))
                return;
        }
        auto* definition = icalcomponent_new_clone(icaltimezone_get_component(zone.zone));
        if (!definition)
            return;
        if (auto* tzid = icalcomponent_get_first_property(definition, ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(tzid, zone.identifier.c_str());
        else
            icalcomponent_add_property(definition, icalproperty_new_tzid(zone.identifier.c_str()));
        for (auto kind : { ICAL_XSTANDARD_COMPONENT, ICAL_XDAYLIGHT_COMPONENT }) {
            for (auto* observance = icalcomponent_get_first_component(definition, kind); observance;
                 observance = icalcomponent_get_next_component(definition, kind))
                listOnsetsOfEndingRule(observance);
        }
        icalcomponent_add_component(calendar, definition);
    }

    // Readers that resolve a TZID as they go want its VTIMEZONE first: every other component
    // moves behind the zone definitions, in its order.
    void putZonesFirst(icalcomponent* calendar)
    {
        std::vector<icalcomponent*> others;
        for (auto* component = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); component;
             component = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
            if (icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT)
                others.push_back(component);
        }
        for (auto* component : others) {
            icalcomponent_remove_component(calendar, component);
            icalcomponent_add_component(calendar, component);
        }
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

    // The last second of the day of `date` in `zone`, in UTC: an end date covers its whole day.
    icaltimetype endOfDay(base::Date date, const Zone& zone)
    {
        auto time = zonedTime(date, zone);
        time.hour = 23;
        time.minute = 59;
        time.second = 59;
        return icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
    }

    // The rule as written: in the zone of `start`. A monthly or yearly rule without days of the
    // month repeats on the start's day and takes the last day of a month that is too short
    // (31 January, 28 February, 31 March): from the 29th to the 31st the rule picks the last of the
    // days 28 up to the start's day in each month, and from 29 February the last of 28 and 29
    // February in each year.
    std::string ruleText(const RecurrenceRule& rule, icaltimetype start, const Zone& zone)
    {
        std::ostringstream text;
        text << "FREQ=" << frequencyName(rule.frequency) << ";INTERVAL=" << rule.interval;
        if (!rule.daysOfMonth.empty()) {
            text << ";BYMONTHDAY=";
            for (size_t i = 0; i < rule.daysOfMonth.size(); ++i)
                text << (i ? "," : "") << rule.daysOfMonth[i];
        } else if (rule.frequency == RecurrenceFrequency::Monthly && start.day >= 29) {
            text << ";BYMONTHDAY=28";
            for (int day = 29; day <= start.day; ++day)
                text << "," << day;
            text << ";BYSETPOS=-1";
        } else if (rule.frequency == RecurrenceFrequency::Yearly && start.month == 2 && start.day == 29) {
            text << ";BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1";
        }
        if (rule.until)
            text << ";UNTIL=" << icaltime_as_ical_string(endOfDay(*rule.until, zone));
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

    // The event in the user's zone. An event that takes no time has no end: DTEND may not equal
    // DTSTART, and without DTEND or DURATION it ends as it starts.
    icalcomponent* makeEvent(const CalendarEvent& event, const Zone& zone)
    {
        auto start = zonedTime(event.startDate, zone);
        auto* vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(vevent, icalproperty_new_uid(event.identifier.c_str()));
        icalcomponent_add_property(vevent, icalproperty_new_dtstamp(utcTime(base::Clock::now())));
        icalcomponent_add_property(vevent, withZone(icalproperty_new_dtstart(start), zone));
        if (event.endDate > event.startDate)
            icalcomponent_add_property(vevent, withZone(icalproperty_new_dtend(zonedTime(event.endDate, zone)), zone));
        icalcomponent_add_property(vevent, icalproperty_new_summary(event.title.c_str()));
        if (!event.notes.empty())
            icalcomponent_add_property(vevent, icalproperty_new_description(event.notes.c_str()));
        if (event.recurrence) {
            auto text = ruleText(*event.recurrence, start, zone);
            icalcomponent_add_property(vevent, icalproperty_new_rrule(icalrecurrencetype_from_string(text.c_str())));
        }
        for (auto additional : event.additionalStarts) {
            icaldatetimeperiodtype value {};
            value.time = zonedTime(additional, zone);
            value.period = icalperiodtype_null_period();
            icalcomponent_add_property(vevent, withZone(icalproperty_new_rdate(value), zone));
        }
        if (event.alarmOffset)
            icalcomponent_add_component(vevent, makeAlarm(event));
        return vevent;
    }

    // The zone a TZID names: the calendar's VTIMEZONE of that name, else libical's own data.
    icaltimezone* namedZone(icalcomponent* vevent, const char* tzid)
    {
        if (auto* calendar = icalcomponent_get_parent(vevent)) {
            if (auto* zone = icalcomponent_get_timezone(calendar, tzid))
                return zone;
        }
        return icaltimezone_get_builtin_timezone(tzid);
    }

    // The moment of an RDATE holding a date-time; nothing for a period or a date.
    std::optional<base::Date> additionalStart(icalcomponent* vevent, icalproperty* property)
    {
        auto time = icalproperty_get_rdate(property).time;
        if (icaltime_is_null_time(time) || icaltime_is_date(time))
            return std::nullopt;
        if (!icaltime_is_utc(time)) {
            auto* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
            auto* zone = tzid ? namedZone(vevent, icalparameter_get_tzid(tzid)) : nullptr;
            time = icaltime_set_timezone(&time, zone);
        }
        return toDate(time);
    }

    // The moment of each date-time RDATE, in the order written.
    std::vector<base::Date> readAdditionalStarts(icalcomponent* vevent)
    {
        std::vector<base::Date> starts;
        for (auto* property = icalcomponent_get_first_property(vevent, ICAL_RDATE_PROPERTY); property;
             property = icalcomponent_get_next_property(vevent, ICAL_RDATE_PROPERTY)) {
            if (auto start = additionalStart(vevent, property))
                starts.push_back(*start);
        }
        return starts;
    }

    // Days 28 up to 29, 30 or 31 with only the last kept: the start's day, or the month's last.
    bool isMonthEndRule(const icalrecurrencetype& recurrence)
    {
        if (recurrence.by_set_pos[0] != -1 || recurrence.by_set_pos[1] != ICAL_RECURRENCE_ARRAY_MAX)
            return false;
        int count = 0;
        for (; count < ICAL_BY_MONTHDAY_SIZE && recurrence.by_month_day[count] != ICAL_RECURRENCE_ARRAY_MAX; ++count) {
            if (recurrence.by_month_day[count] != 28 + count)
                return false;
        }
        return count >= 2;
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
        if (!isMonthEndRule(recurrence)) {
            for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && recurrence.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
                rule.daysOfMonth.push_back(recurrence.by_month_day[i]);
        }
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
        event.startDate = toDate(zonedValue(vevent, ICAL_DTSTART_PROPERTY));
        auto end = zonedValue(vevent, ICAL_DTEND_PROPERTY);
        event.endDate = event.startDate;
        if (!icaltime_is_null_time(end))
            event.endDate = toDate(end);
        else if (auto* duration = icalcomponent_get_first_property(vevent, ICAL_DURATION_PROPERTY))
            event.endDate = event.startDate.dateByAddingTimeInterval(
                icaldurationtype_as_int(icalproperty_get_duration(duration)));
        event.alarmOffset = readAlarmOffset(vevent, event.startDate);
        event.recurrence = readRule(vevent);
        event.additionalStarts = readAdditionalStarts(vevent);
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
        auto text = detail::readFile(path, detail::kMaxListFile);
        if (!text)
            return { nullptr, base::Status::error("Could not read the calendar " + path.string()) };
        Component calendar(icalcomponent_new_from_string(text->c_str()));
        if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
            return { nullptr, base::Status::error("The calendar " + path.string() + " is not an iCalendar file") };
        return { std::move(calendar), base::Status::ok() };
    }

    base::Status storeCalendar(icalcomponent* calendar)
    {
        putZonesFirst(calendar);
        char* text = icalcomponent_as_ical_string_r(calendar);
        if (!text)
            return base::Status::error("Could not write the calendar");
        auto status = base::AtomicFile::write(IcsEventStore::calendarFile(), text);
        icalmemory_free_buffer(text);
        return status;
    }

    // The first occurrence of the series after its current start, if any, in the start's zone.
    std::optional<icaltimetype> nextOccurrence(icalcomponent* vevent)
    {
        auto* property = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY);
        if (!property)
            return std::nullopt;
        auto start = zonedValue(vevent, ICAL_DTSTART_PROPERTY);
        RecurIterator iterator(icalrecur_iterator_new(icalproperty_get_rrule(property), start));
        if (!iterator)
            return std::nullopt;
        for (size_t i = 0; i < kMaxIterations; ++i) {
            auto next = icalrecur_iterator_next(iterator.get());
            if (icaltime_is_null_time(next))
                return std::nullopt;
            next.zone = start.zone;
            if (icaltime_compare(next, start) > 0)
                return next;
        }
        return std::nullopt;
    }

    // Removes the earliest RDATE when it comes before the start, and so is the series' first
    // occurrence; false when there is none such.
    bool dropEarlierAdditionalStart(icalcomponent* vevent)
    {
        auto start = toDate(zonedValue(vevent, ICAL_DTSTART_PROPERTY));
        icalproperty* earliest = nullptr;
        auto earliestStart = start;
        for (auto* property = icalcomponent_get_first_property(vevent, ICAL_RDATE_PROPERTY); property;
             property = icalcomponent_get_next_property(vevent, ICAL_RDATE_PROPERTY)) {
            auto additional = additionalStart(vevent, property);
            if (additional && *additional < earliestStart) {
                earliest = property;
                earliestStart = *additional;
            }
        }
        if (!earliest)
            return false;
        icalcomponent_remove_property(vevent, earliest);
        icalproperty_free(earliest);
        return true;
    }

    // Moves the series to its next occurrence, keeping the zone of its times and its length;
    // false when it has none.
    bool dropFirstOccurrence(icalcomponent* vevent)
    {
        auto next = nextOccurrence(vevent);
        if (!next)
            return false;
        auto start = toDate(zonedValue(vevent, ICAL_DTSTART_PROPERTY));
        auto newStart = toDate(*next);
        icalproperty_set_dtstart(icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY), *next);
        if (auto* endProperty = icalcomponent_get_first_property(vevent, ICAL_DTEND_PROPERTY)) {
            auto end = zonedValue(vevent, ICAL_DTEND_PROPERTY);
            auto newEnd = newStart.dateByAddingTimeInterval(toDate(end).timeIntervalSinceDate(start));
            auto moved = utcTime(newEnd);
            if (end.zone && end.zone != icaltimezone_get_utc_timezone())
                moved = icaltime_convert_to_zone(moved, const_cast<icaltimezone*>(end.zone));
            icalproperty_set_dtend(endProperty, moved);
        }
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
    auto answer = detail::readFile(accessFile(), detail::kMaxAnswerFile);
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
        (void)base::AtomicFile::write(accessFile(), granted ? "granted\n" : "denied\n");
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
    auto zone = userZone();
    removeSeries(loaded.calendar.get(), stored.identifier);
    addZoneDefinition(loaded.calendar.get(), zone);
    icalcomponent_add_component(loaded.calendar.get(), makeEvent(stored, zone));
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
    if (span == EventSpan::FutureEvents || !(dropEarlierAdditionalStart(vevent) || dropFirstOccurrence(vevent)))
        removeSeries(calendar, identifier);
    return storeCalendar(calendar);
}

std::vector<base::Date> occurrenceStarts(const CalendarEvent& event, base::Date from, base::Date to, size_t limit)
{
    // The start itself is always an occurrence, even when it does not match the rule, and so is
    // every additional start.
    std::vector<base::Date> starts;
    auto admit = [&](base::Date start) {
        if (start >= from && start < to)
            starts.push_back(start);
    };
    admit(event.startDate);
    for (auto additional : event.additionalStarts)
        admit(additional);
    auto ordered = [&] {
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        if (starts.size() > limit)
            starts.resize(limit);
        return starts;
    };
    if (!event.recurrence)
        return ordered();
    // The series repeats in the user's zone, as the file says to every reader. The first `limit`
    // of the rule's starts are enough: the others come after `limit` starts already.
    auto zone = userZone();
    auto start = zonedTime(event.startDate, zone);
    auto text = ruleText(*event.recurrence, start, zone);
    RecurIterator iterator(icalrecur_iterator_new(icalrecurrencetype_from_string(text.c_str()), start));
    if (!iterator)
        return ordered();
    size_t fromRule = 0;
    for (size_t i = 0; i < kMaxIterations && fromRule < limit; ++i) {
        auto next = icalrecur_iterator_next(iterator.get());
        if (icaltime_is_null_time(next))
            break;
        next.zone = start.zone;
        auto occurrence = toDate(next);
        if (occurrence >= to)
            break;
        if (occurrence > event.startDate && occurrence >= from) {
            starts.push_back(occurrence);
            ++fromRule;
        }
    }
    return ordered();
}

} // namespace services
