#include "platform/services/IcsEventStore.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <libical/ical.h>

#include "platform/base/BoundedFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/base/QueuedFiles.h"
#include "platform/base/TimeZone.h"
#include "platform/base/ValidText.h"
#include "platform/services/detail/CalendarText.h"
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

    // The text of a libical component alone; empty when libical could not write it.
    std::string textOf(icalcomponent* component)
    {
        char* text = icalcomponent_as_ical_string_r(component);
        if (!text)
            return {};
        std::string result(text);
        icalmemory_free_buffer(text);
        return result;
    }

    // The definition of the zone the calendar's times are written in, named by its IANA name, as
    // the calendar keeps one per zone its events use; empty for UTC, which needs none.
    std::string zoneDefinitionText(const Zone& zone)
    {
        if (!zone.zone)
            return {};
        Component definition(icalcomponent_new_clone(icaltimezone_get_component(zone.zone)));
        if (!definition)
            return {};
        if (auto* tzid = icalcomponent_get_first_property(definition.get(), ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(tzid, zone.identifier.c_str());
        else
            icalcomponent_add_property(definition.get(), icalproperty_new_tzid(zone.identifier.c_str()));
        for (auto kind : { ICAL_XSTANDARD_COMPONENT, ICAL_XDAYLIGHT_COMPONENT }) {
            for (auto* observance = icalcomponent_get_first_component(definition.get(), kind); observance;
                 observance = icalcomponent_get_next_component(definition.get(), kind))
                listOnsetsOfEndingRule(observance);
        }
        return textOf(definition.get());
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
            return base::Status::other("The event ends before it starts");
        const auto bound = IcsEventStore::maxTextBytes();
        if (bound != 0 && (event.title.size() > bound || event.notes.size() > bound))
            return base::Status::other("The event's title or notes are longer than the " + std::to_string(bound)
                + " bytes the calendar keeps of a text");
        if (!event.recurrence)
            return base::Status::ok();
        if (event.recurrence->interval < 1)
            return base::Status::other("A recurrence interval must be at least 1");
        for (int day : event.recurrence->daysOfMonth) {
            if (day < 1 || day > 31)
                return base::Status::other("A day of the month must lie between 1 and 31");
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
        // Another program may have written the file: its texts are made valid text as they are read.
        if (const char* uid = icalcomponent_get_uid(vevent))
            event.identifier = base::validText(uid, base::LineBreaks::Drop).text;
        event.calendarIdentifier = IcsEventStore::kCalendarIdentifier;
        if (const char* summary = icalcomponent_get_summary(vevent))
            event.title = base::validText(summary, base::LineBreaks::Drop).text;
        if (const char* description = icalcomponent_get_description(vevent))
            event.notes = base::validText(description, base::LineBreaks::Keep).text;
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

    // The program's bound of a text (IcsEventStore::setMaxTextBytes); 0 for none.
    std::atomic<std::size_t> maxTextBytesSet { 0 };

    // What a calendar of the app's own reminders holds at most (see the header). Its components
    // nest three deep (the calendar, an event, its alarm); a zone definition brings a handful of
    // components; a line holds at most a text of maxTextBytes(), each byte escaped in two.
    detail::CalendarBounds calendarBounds()
    {
        const auto text = IcsEventStore::maxTextBytes();
        return {
            IcsEventStore::kMaxFileBytes,
            text == 0 ? IcsEventStore::kMaxFileBytes : 2 * text + 4096,
            8,
            4 * IcsEventStore::kMaxEvents,
            IcsEventStore::kMaxEvents,
        };
    }

    detail::CalendarText newCalendar()
    {
        Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId));
        auto* name = icalproperty_new_x(IcsEventStore::kCalendarIdentifier);
        icalproperty_set_x_name(name, "X-WR-CALNAME");
        icalcomponent_add_property(calendar.get(), name);
        return *detail::CalendarText::read(textOf(calendar.get()), calendarBounds()).calendar;
    }

    // Moves a calendar file the store cannot use out of the way and tells whoever listens
    // (IcsEventStore::kCalendarSetAsideNotification). False when it could not be moved: nothing
    // may then be written in its place.
    bool setCalendarAside(const std::filesystem::path& path, const std::string& problem)
    {
        auto aside = detail::setAside(path, "The calendar " + path.string() + " could not be used (" + problem + ")");
        if (!aside)
            return false;
        base::Value::Array removed;
        for (const auto& file : aside->removed)
            removed.emplace_back(file.string());
        base::NotificationCenter::defaultCenter().post(IcsEventStore::kCalendarSetAsideNotification, {},
            { { "file", base::Value(aside->file.string()) }, { "problem", base::Value(problem) },
                { "removed", base::Value(std::move(removed)) } });
        return true;
    }

    struct Loaded {
        std::optional<detail::CalendarText> calendar;
        base::Status status;
    };

    // The calendar file read and checked within its bounds; a new calendar when there is none. A
    // file past a bound, or one that is there but cannot be taken (a folder, a pipe, unreadable),
    // is none of the store's reminders: it is set aside and a new calendar started. A file that
    // is no calendar at all is left as it is, and nothing is written over it.
    Loaded loadCalendar()
    {
        auto path = IcsEventStore::calendarFile();
        // A calendar this program asked to be written is its newest, whether or not the disk has
        // it yet.
        if (auto unwritten = base::QueuedFiles::unwritten(path)) {
            auto reading = detail::CalendarText::read(*unwritten, calendarBounds());
            if (reading.calendar)
                return { std::move(reading.calendar), base::Status::ok() };
        }
        auto file = base::BoundedFile::read(path, IcsEventStore::kMaxFileBytes);
        std::string problem;
        switch (file.outcome) {
        case base::BoundedFile::Outcome::Absent:
            return { newCalendar(), base::Status::ok() };
        case base::BoundedFile::Outcome::Read: {
            auto reading = detail::CalendarText::read(file.contents, calendarBounds());
            if (reading.verdict == detail::CalendarText::Verdict::Calendar)
                return { std::move(reading.calendar), base::Status::ok() };
            if (reading.verdict == detail::CalendarText::Verdict::NotACalendar)
                return { std::nullopt,
                    base::Status::other(
                        "The calendar " + path.string() + " is not an iCalendar file (" + reading.problem + ")") };
            problem = reading.problem;
            break;
        }
        default:
            problem = "it " + base::BoundedFile::describe(file.outcome, IcsEventStore::kMaxFileBytes);
            break;
        }
        if (!setCalendarAside(path, problem))
            return { std::nullopt,
                base::Status::other(
                    "The calendar " + path.string() + " could not be used (" + problem + ") nor moved aside") };
        return { newCalendar(), base::Status::ok() };
    }

    // Writes the calendar whole, unless the file would pass a bound its reader keeps: such a file
    // would be set aside by the next read, with every reminder in it.
    base::Status storeCalendar(const detail::CalendarText& calendar)
    {
        if (auto past = calendar.pastBound(calendarBounds()); !past.empty())
            return base::Status::other("The calendar is full: " + past);
        return detail::writeFile(IcsEventStore::calendarFile(), calendar.text());
    }

    // One component of the calendar parsed by libical, in a calendar of its own that holds the
    // file's zone definitions too, so that its TZIDs resolve as in the file.
    struct Parsed {
        Component calendar;
        icalcomponent* vevent = nullptr; // owned by `calendar`; null when it did not parse
    };

    Parsed parseEvent(const detail::CalendarText& calendar, const detail::CalendarText::Component& event)
    {
        std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:" + std::string(kProductId) + "\r\n";
        for (const auto& component : calendar.components()) {
            if (component.name == "VTIMEZONE")
                text += component.text;
        }
        text += event.text;
        text += "END:VCALENDAR\r\n";
        Parsed parsed;
        parsed.calendar.reset(icalparser_parse_string(text.c_str()));
        if (parsed.calendar && icalcomponent_isa(parsed.calendar.get()) == ICAL_VCALENDAR_COMPONENT)
            parsed.vevent = icalcomponent_get_first_component(parsed.calendar.get(), ICAL_VEVENT_COMPONENT);
        return parsed;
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

void IcsEventStore::setMaxTextBytes(std::size_t bytes)
{
    maxTextBytesSet = bytes;
}

std::size_t IcsEventStore::maxTextBytes()
{
    return maxTextBytesSet;
}

std::filesystem::path IcsEventStore::calendarFile()
{
    return base::Paths::calendar() / "Tallibo.ics";
}

CalendarAuthorization IcsEventStore::authorizationStatus() const
{
    // An answer that cannot be read, or reads as none, is set aside like a damaged settings file:
    // the user is asked again, and the new answer never goes over a file nobody could read.
    auto answer = detail::readFile(accessFile(), detail::kMaxAnswerFile, detail::Refused::SetAside);
    if (!answer)
        return CalendarAuthorization::NotDetermined;
    if (answer->starts_with("granted"))
        return CalendarAuthorization::Authorized;
    if (answer->starts_with("denied"))
        return CalendarAuthorization::Denied;
    (void)detail::setAside(accessFile(), "The file " + accessFile().filename().string() + " holds no answer");
    return CalendarAuthorization::NotDetermined;
}

void IcsEventStore::requestAccess(std::function<void(bool granted)> completion)
{
    auto status = authorizationStatus();
    if (status == CalendarAuthorization::NotDetermined) {
        bool granted = prompt_ ? prompt_() : true;
        std::lock_guard lock(mutex_);
        // The answer counts for this run even if it cannot be kept on disk, and it is kept only
        // where no file is (a link to nowhere is replaced, never written through): a file that
        // could not be set aside stays as it was.
        std::error_code error;
        if (!std::filesystem::exists(accessFile(), error) && !error)
            (void)detail::writeFile(accessFile(), granted ? "granted\n" : "denied\n");
        else
            base::Log::line("The calendar access answer is not kept: " + accessFile().string() + " is in the way");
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
    for (const auto& component : loaded.calendar->components()) {
        if (component.name != "VEVENT" || component.isOccurrence)
            continue;
        auto parsed = parseEvent(*loaded.calendar, component);
        if (parsed.vevent)
            result.push_back(readEvent(parsed.vevent));
    }
    std::stable_sort(result.begin(), result.end(),
        [](const CalendarEvent& a, const CalendarEvent& b) { return a.startDate < b.startDate; });
    return result;
}

base::Status IcsEventStore::saveEvent(CalendarEvent& event, EventSpan)
{
    if (authorizationStatus() != CalendarAuthorization::Authorized)
        return base::Status::other("Calendar access has not been granted");
    if (auto status = validate(event); !status)
        return status;
    std::lock_guard lock(mutex_);
    auto loaded = loadCalendar();
    if (!loaded.calendar)
        return loaded.status;
    auto& calendar = *loaded.calendar;
    CalendarEvent stored = event;
    if (stored.identifier.empty())
        stored.identifier = detail::makeUuid();
    stored.calendarIdentifier = kCalendarIdentifier;
    auto zone = userZone();
    calendar.removeSeries(stored.identifier);
    std::string problem;
    if (zone.zone && !calendar.hasZone(zone.identifier)) {
        auto definition = detail::CalendarText::component(zoneDefinitionText(zone), calendarBounds(), problem);
        if (!definition)
            return base::Status::other("Could not write the time zone of the calendar: " + problem);
        calendar.components().push_back(std::move(*definition));
    }
    Component vevent(makeEvent(stored, zone));
    auto made = detail::CalendarText::component(textOf(vevent.get()), calendarBounds(), problem);
    if (!made)
        return base::Status::other("Could not write the calendar event: " + problem);
    calendar.components().push_back(std::move(*made));
    if (auto status = storeCalendar(calendar); !status)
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
    const auto* master = loaded.calendar->master(identifier);
    if (!master)
        return std::nullopt;
    auto parsed = parseEvent(*loaded.calendar, *master);
    if (!parsed.vevent)
        return std::nullopt;
    return readEvent(parsed.vevent);
}

base::Status IcsEventStore::removeEvent(const std::string& identifier, EventSpan span)
{
    if (identifier.empty())
        return base::Status::other("No event identifier given");
    std::lock_guard lock(mutex_);
    auto loaded = loadCalendar();
    if (!loaded.calendar)
        return loaded.status;
    auto& calendar = *loaded.calendar;
    const auto* master = calendar.master(identifier);
    if (!master)
        return base::Status::other("No event with identifier \"" + identifier + "\"");
    auto parsed = parseEvent(calendar, *master);
    if (span == EventSpan::FutureEvents || !parsed.vevent
        || !(dropEarlierAdditionalStart(parsed.vevent) || dropFirstOccurrence(parsed.vevent))) {
        calendar.removeSeries(identifier);
        return storeCalendar(calendar);
    }
    // The series moved on to its next occurrence: its event takes the place of the old one.
    std::string problem;
    auto moved = detail::CalendarText::component(textOf(parsed.vevent), calendarBounds(), problem);
    if (!moved)
        return base::Status::other("Could not write the calendar event: " + problem);
    for (auto& component : calendar.components()) {
        if (&component == master)
            component = std::move(*moved);
    }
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
