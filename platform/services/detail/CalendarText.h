#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::detail {

// What a calendar file may hold before it counts as none of ours.
struct CalendarBounds {
    std::size_t maxBytes = 0; // the whole file
    std::size_t maxLineBytes = 0; // one content line, unfolded
    std::size_t maxNesting = 0; // components inside components, the calendar itself counted
    std::size_t maxComponents = 0; // every component but the calendar itself
    std::size_t maxEvents = 0; // VEVENT components of the calendar
};

// An iCalendar file as text: one VCALENDAR with its own properties and the components one level
// down (events, zone definitions, whatever else), each kept as the text it was written in. Reading
// it takes one pass over the text, without recursion, and keeps within the bounds it is given
// whatever the file holds; the calendar store reads and changes its file this way and has libical
// parse only the components it reads or makes. Lines may end in CRLF or LF and may be folded;
// names of components and properties are matched without regard to case. A value, any thread.
class CalendarText {
public:
    struct Component {
        std::string name; // upper case: "VEVENT", "VTIMEZONE" ...; empty for a calendar property
        std::string text; // from its BEGIN line to its END line, line ends included
        std::string uid; // of a VEVENT: its UID; empty without one
        bool isOccurrence = false; // a VEVENT with a RECURRENCE-ID: one changed occurrence of a series
        std::string tzid; // of a VTIMEZONE: its TZID
        std::size_t parts = 0; // components in its text, itself included
    };

    enum class Verdict {
        Calendar, // read
        NotACalendar, // not one VCALENDAR of balanced components: nothing to build on
        PastBound, // a bound was passed: whatever it is, it is not a calendar of ours
    };
    struct Reading;
    static Reading read(std::string_view text, const CalendarBounds& bounds);

    // One component made elsewhere (libical's text of a new event), checked as a component of a
    // calendar read with `bounds` would be. Nothing, with `problem` set, when it is not one or
    // passes a bound.
    static std::optional<Component> component(std::string text, const CalendarBounds& bounds, std::string& problem);

    // The calendar's components, in the file's order.
    const std::vector<Component>& components() const { return components_; }
    std::vector<Component>& components() { return components_; }

    bool hasZone(std::string_view tzid) const;
    // Removes every VEVENT of the series `uid` (its event and its changed occurrences); how many.
    std::size_t removeSeries(std::string_view uid);
    // The series' event itself; nothing when there is none.
    const Component* master(std::string_view uid) const;

    // The file's text: the calendar's own lines, its zone definitions (readers that resolve a
    // TZID as they go want those first), the other components in their order, and its end.
    std::string text() const;
    // Whether the text would pass a bound, and which: empty when it keeps within them.
    std::string pastBound(const CalendarBounds& bounds) const;

private:
    std::string header_; // BEGIN:VCALENDAR and the calendar's properties before its components
    std::vector<Component> components_;
    std::string footer_; // END:VCALENDAR and what follows it
};

// Writes the verdict's name ("PastBound"), so that a test that compares verdicts shows them by
// name when it fails.
void PrintTo(CalendarText::Verdict verdict, std::ostream* out);

struct CalendarText::Reading {
    Verdict verdict = Verdict::NotACalendar;
    std::optional<CalendarText> calendar; // when Calendar
    std::string problem; // what was wrong, in words for the log; empty when Calendar
};

} // namespace services::detail
