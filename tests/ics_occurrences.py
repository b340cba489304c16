#!/usr/bin/python3
"""Expands every event of an iCalendar file the way a calendar program does, with libraries that
have nothing to do with the app: python3-icalendar reads the file, python3-dateutil repeats the
rules.

Usage: ics_occurrences.py FILE HORIZON
Prints a JSON object. "events", keyed by UID: for each event its occurrences (DTSTART, RRULE and
RDATE less EXDATE) up to HORIZON (seconds since 1970, inclusive), each with its start and its alarm
times in seconds since 1970, the start computed twice: with the zone definition (VTIMEZONE) the
file carries, and with the reader's own zone database for the TZID; also whether the event has a
DTEND. "zones", keyed by TZID: the first moments, from the year before the earliest
event to 2037, at which the file's definition of the zone gives another offset from UTC than the
zone database does.
"""

import datetime
import json
import sys
import zoneinfo

import icalendar
import pytz
from dateutil import rrule

UTC = datetime.timezone.utc


def localize(zone, wall):
    """A wall-clock time in a pytz-style zone: a repeated time is its first occurrence, and a time
    the clocks skip is read with the offset in force before the change (RFC 5545, 3.3.5)."""
    try:
        return zone.localize(wall, is_dst=None)
    except pytz.exceptions.AmbiguousTimeError:
        return zone.localize(wall, is_dst=True)
    except pytz.exceptions.NonExistentTimeError:
        return zone.localize(wall, is_dst=False)


def in_zone_database(name, wall):
    """The same wall-clock time in the reader's own zone database. With fold=0, zoneinfo reads a
    repeated time as its first occurrence and a skipped one with the offset before the gap."""
    return wall.replace(tzinfo=zoneinfo.ZoneInfo(name))


def expand(event, zones, horizon):
    start_property = event['DTSTART']
    tzid = start_property.params.get('TZID')
    start = start_property.dt
    if tzid:
        wall_start = start.replace(tzinfo=None)
    else:
        wall_start = start.astimezone(UTC).replace(tzinfo=None) if start.tzinfo else start

    def moments(wall):
        if tzid:
            return (localize(zones[tzid], wall).astimezone(UTC), in_zone_database(tzid, wall).astimezone(UTC))
        if start.tzinfo:
            utc = wall.replace(tzinfo=UTC)
            return (utc, utc)
        raise ValueError('floating times are not expected here')

    def listed(name):
        """The wall-clock times of every RDATE or EXDATE of the event, which must be given in the
        zone of its start."""
        values = event.get(name, [])
        walls = []
        for listing in values if isinstance(values, list) else [values]:
            if listing.params.get('TZID') != tzid:
                raise ValueError(name + ' in another zone than DTSTART is not expected here')
            for value in listing.dts:
                if not isinstance(value.dt, datetime.datetime):
                    raise ValueError(name + ' must hold date-times here')
                walls.append(value.dt.replace(tzinfo=None) if tzid else value.dt.astimezone(UTC).replace(tzinfo=None))
        return walls

    until = None
    walls = [wall_start] + listed('RDATE')  # DTSTART is always an instance
    if 'RRULE' in event:
        recurrence = event['RRULE']
        parts = dict(recurrence)
        if 'UNTIL' in parts:
            until = parts.pop('UNTIL')[0]
            if not isinstance(until, datetime.datetime):
                raise ValueError('UNTIL must be a date-time here')
            until = until.astimezone(UTC)
        text = icalendar.vRecur(parts).to_ical().decode()
        rule = rrule.rrulestr(text, dtstart=wall_start)
        limit = min(horizon, until) if until else horizon
        for wall in rule:
            moment = moments(wall)[0]
            if moment > limit + datetime.timedelta(days=2):
                break
            if until is None or moment <= until:  # UNTIL bounds the rule, not DTSTART or RDATE
                walls.append(wall)

    triggers = []
    for alarm in event.walk('VALARM'):
        trigger = alarm['TRIGGER']
        if trigger.params.get('RELATED', 'START') != 'START' or not isinstance(trigger.dt, datetime.timedelta):
            raise ValueError('only alarms relative to the start are expected here')
        triggers.append(trigger.dt)

    occurrences = []
    for wall in sorted(set(walls) - set(listed('EXDATE'))):
        from_file, from_database = moments(wall)
        if from_file > horizon:
            continue
        occurrences.append({
            'start': int(from_file.timestamp()),
            'startByName': int(from_database.timestamp()),
            'alarms': [int((from_file + delta).timestamp()) for delta in triggers],
        })
    return {
        'summary': str(event.get('SUMMARY', '')),
        'tzid': tzid or '',
        'hasEnd': 'DTEND' in event,
        'occurrences': occurrences,
    }


def zone_mismatches(definition, first_year):
    """Moments (every three hours from `first_year` to 2037) where the definition and the zone
    database disagree on the offset; at most five of them."""
    mine, theirs = definition.to_tz(), zoneinfo.ZoneInfo(str(definition['TZID']))
    mismatches = []
    moment = datetime.datetime(first_year, 1, 1, tzinfo=UTC)
    end = datetime.datetime(2038, 1, 1, tzinfo=UTC)
    while moment < end and len(mismatches) < 5:
        if moment.astimezone(mine).utcoffset() != moment.astimezone(theirs).utcoffset():
            mismatches.append(moment.isoformat())
        moment += datetime.timedelta(hours=3)
    return mismatches


def main():
    path, horizon = sys.argv[1], datetime.datetime.fromtimestamp(float(sys.argv[2]), UTC)
    with open(path, 'rb') as file:
        calendar = icalendar.Calendar.from_ical(file.read())
    zones = {str(zone['TZID']): zone.to_tz() for zone in calendar.walk('VTIMEZONE')}
    events = {str(event['UID']): expand(event, zones, horizon) for event in calendar.walk('VEVENT')}
    first_year = min(
        (datetime.datetime.fromtimestamp(event['occurrences'][0]['start'], UTC).year for event in events.values()
         if event['occurrences']), default=2038) - 1
    checked = {str(zone['TZID']): zone_mismatches(zone, first_year) for zone in calendar.walk('VTIMEZONE')}
    json.dump({'events': events, 'zones': checked}, sys.stdout)


if __name__ == '__main__':
    main()
