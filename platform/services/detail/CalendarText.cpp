#include "platform/services/detail/CalendarText.h"

#include <algorithm>
#include <ostream>

namespace services::detail {

namespace {

    bool sameWord(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return (x >= 'a' && x <= 'z' ? char(x - 32) : x) == (y >= 'a' && y <= 'z' ? char(y - 32) : y);
        });
    }

    std::string upperCase(std::string_view text)
    {
        std::string result(text);
        for (auto& c : result) {
            if (c >= 'a' && c <= 'z')
                c = char(c - 32);
        }
        return result;
    }

    // One content line: where it lies in the text (its physical lines with their ends) and what
    // it says once unfolded.
    struct ContentLine {
        std::size_t begin = 0;
        std::size_t end = 0; // past the line end of its last physical line
        std::string unfolded;
    };

    // Walks the content lines of a text. A physical line that starts with a space or a tab
    // continues the one before; a CR before the LF belongs to the line end.
    class ContentLines {
    public:
        explicit ContentLines(std::string_view text)
            : text_(text)
        {
        }

        // The next content line, unfolded up to `maxBytes` (a longer one sets `tooLong`); false at
        // the end of the text.
        bool next(ContentLine& line, std::size_t maxBytes, bool& tooLong)
        {
            if (at_ >= text_.size())
                return false;
            line.begin = at_;
            line.unfolded.clear();
            tooLong = false;
            bool first = true;
            while (at_ < text_.size() && (first || text_[at_] == ' ' || text_[at_] == '\t')) {
                auto newline = text_.find('\n', at_);
                auto stop = newline == std::string_view::npos ? text_.size() : newline;
                auto content = text_.substr(at_, stop - at_);
                if (!content.empty() && content.back() == '\r')
                    content.remove_suffix(1);
                if (!first)
                    content.remove_prefix(1);
                if (line.unfolded.size() + content.size() > maxBytes)
                    tooLong = true;
                else
                    line.unfolded.append(content);
                at_ = newline == std::string_view::npos ? text_.size() : newline + 1;
                first = false;
            }
            line.end = at_;
            return true;
        }

    private:
        std::string_view text_;
        std::size_t at_ = 0;
    };

    // A content line's name and value: the value follows the first colon outside a quoted
    // parameter value.
    struct Property {
        std::string_view name;
        std::string_view value;
    };

    Property propertyOf(std::string_view line)
    {
        Property property;
        auto nameEnd = line.find_first_of(":;");
        property.name = line.substr(0, nameEnd);
        bool quoted = false;
        for (auto at = nameEnd; at != std::string_view::npos && at < line.size(); ++at) {
            if (line[at] == '"')
                quoted = !quoted;
            else if (line[at] == ':' && !quoted) {
                property.value = line.substr(at + 1);
                break;
            }
        }
        return property;
    }

    std::string tooMany(std::size_t bound, const char* what)
    {
        return "it holds more than " + std::to_string(bound) + " " + what;
    }

    // The walk shared by whole files and single components: checks the bounds and the balance of
    // BEGIN and END, and tells `visitor` of each content line with the depth it lies at (1 for a
    // line of the outermost component, BEGIN and END lines included).
    struct Walk {
        CalendarText::Verdict verdict = CalendarText::Verdict::Calendar;
        std::string problem;
        std::size_t components = 0; // begun, the outermost one included
    };

    template <typename Visitor>
    Walk walk(std::string_view text, const CalendarBounds& bounds, std::size_t outerDepth, Visitor&& visitor)
    {
        Walk result;
        auto fail = [&](CalendarText::Verdict verdict, std::string problem) {
            result.verdict = verdict;
            result.problem = std::move(problem);
            return result;
        };
        std::vector<std::string> open;
        ContentLines lines(text);
        ContentLine line;
        bool tooLong = false;
        bool ended = false;
        while (lines.next(line, bounds.maxLineBytes, tooLong)) {
            if (tooLong)
                return fail(CalendarText::Verdict::PastBound,
                    "it holds a line longer than " + std::to_string(bounds.maxLineBytes) + " bytes");
            if (line.unfolded.empty())
                continue;
            if (ended)
                return fail(CalendarText::Verdict::NotACalendar, "it goes on after its end");
            auto property = propertyOf(line.unfolded);
            if (sameWord(property.name, "BEGIN")) {
                if (open.size() + outerDepth >= bounds.maxNesting)
                    return fail(CalendarText::Verdict::PastBound,
                        "it nests components deeper than " + std::to_string(bounds.maxNesting));
                if (++result.components + (outerDepth ? 1 : 0) > bounds.maxComponents + 1)
                    return fail(CalendarText::Verdict::PastBound, tooMany(bounds.maxComponents, "components"));
                open.push_back(upperCase(property.value));
                visitor(line, open.size(), property);
                continue;
            }
            if (open.empty())
                return fail(CalendarText::Verdict::NotACalendar, "a line lies outside every component");
            if (sameWord(property.name, "END")) {
                if (!sameWord(property.value, open.back()))
                    return fail(CalendarText::Verdict::NotACalendar,
                        "END:" + std::string(property.value) + " closes " + open.back());
                visitor(line, open.size(), property);
                open.pop_back();
                ended = open.empty();
                continue;
            }
            visitor(line, open.size(), property);
        }
        if (!ended)
            return fail(CalendarText::Verdict::NotACalendar, "it is cut short");
        return result;
    }

} // namespace

CalendarText::Reading CalendarText::read(std::string_view text, const CalendarBounds& bounds)
{
    Reading reading;
    if (text.size() > bounds.maxBytes) {
        reading.verdict = Verdict::PastBound;
        reading.problem = "it is larger than " + std::to_string(bounds.maxBytes) + " bytes";
        return reading;
    }
    CalendarText calendar;
    bool isCalendar = true;
    std::size_t events = 0;
    std::optional<Component> current;
    auto walked = walk(text, bounds, 0, [&](const ContentLine& line, std::size_t depth, const Property& property) {
        auto lineText = text.substr(line.begin, line.end - line.begin);
        if (depth == 1) {
            if (sameWord(property.name, "BEGIN"))
                isCalendar = isCalendar && sameWord(property.value, "VCALENDAR");
            if (sameWord(property.name, "END"))
                calendar.footer_ = std::string(text.substr(line.begin));
            else if (calendar.components_.empty())
                calendar.header_.append(lineText);
            else
                calendar.components_.push_back({ "", std::string(lineText), "", false, "", 0 });
            return;
        }
        if (depth == 2 && sameWord(property.name, "BEGIN")) {
            current = Component { upperCase(property.value), {}, {}, false, {}, 0 };
            events += current->name == "VEVENT";
        }
        current->text.append(lineText);
        if (sameWord(property.name, "BEGIN"))
            ++current->parts;
        if (depth == 2 && sameWord(property.name, "END")) {
            calendar.components_.push_back(std::move(*current));
            current.reset();
            return;
        }
        if (depth != 2)
            return;
        if (current->name == "VEVENT" && sameWord(property.name, "UID") && current->uid.empty())
            current->uid = std::string(property.value);
        else if (current->name == "VEVENT" && sameWord(property.name, "RECURRENCE-ID"))
            current->isOccurrence = true;
        else if (current->name == "VTIMEZONE" && sameWord(property.name, "TZID") && current->tzid.empty())
            current->tzid = std::string(property.value);
    });
    reading.verdict = walked.verdict;
    reading.problem = walked.problem;
    if (walked.verdict != Verdict::Calendar)
        return reading;
    if (!isCalendar) {
        reading.verdict = Verdict::NotACalendar;
        reading.problem = "it is no VCALENDAR";
        return reading;
    }
    if (events > bounds.maxEvents) {
        reading.verdict = Verdict::PastBound;
        reading.problem = tooMany(bounds.maxEvents, "events");
        return reading;
    }
    reading.calendar = std::move(calendar);
    return reading;
}

std::optional<CalendarText::Component> CalendarText::component(
    std::string text, const CalendarBounds& bounds, std::string& problem)
{
    Component made;
    auto walked = walk(text, bounds, 1, [&](const ContentLine&, std::size_t depth, const Property& property) {
        if (sameWord(property.name, "BEGIN")) {
            ++made.parts;
            if (depth == 1)
                made.name = upperCase(property.value);
        }
        if (depth != 1)
            return;
        if (made.name == "VEVENT" && sameWord(property.name, "UID") && made.uid.empty())
            made.uid = std::string(property.value);
        else if (made.name == "VEVENT" && sameWord(property.name, "RECURRENCE-ID"))
            made.isOccurrence = true;
        else if (made.name == "VTIMEZONE" && sameWord(property.name, "TZID") && made.tzid.empty())
            made.tzid = std::string(property.value);
    });
    if (walked.verdict != Verdict::Calendar) {
        problem = walked.problem;
        return std::nullopt;
    }
    made.text = std::move(text);
    return made;
}

bool CalendarText::hasZone(std::string_view tzid) const
{
    return std::any_of(components_.begin(), components_.end(),
        [&](const Component& component) { return component.name == "VTIMEZONE" && component.tzid == tzid; });
}

std::size_t CalendarText::removeSeries(std::string_view uid)
{
    auto before = components_.size();
    std::erase_if(
        components_, [&](const Component& component) { return component.name == "VEVENT" && component.uid == uid; });
    return before - components_.size();
}

const CalendarText::Component* CalendarText::master(std::string_view uid) const
{
    for (const auto& component : components_) {
        if (component.name == "VEVENT" && !component.isOccurrence && component.uid == uid)
            return &component;
    }
    return nullptr;
}

std::string CalendarText::text() const
{
    std::size_t size = header_.size() + footer_.size();
    for (const auto& component : components_)
        size += component.text.size();
    std::string text;
    text.reserve(size);
    text += header_;
    for (const auto& component : components_) {
        if (component.name == "VTIMEZONE")
            text += component.text;
    }
    for (const auto& component : components_) {
        if (component.name != "VTIMEZONE")
            text += component.text;
    }
    text += footer_;
    return text;
}

std::string CalendarText::pastBound(const CalendarBounds& bounds) const
{
    std::size_t size = header_.size() + footer_.size();
    std::size_t parts = 0;
    std::size_t events = 0;
    for (const auto& component : components_) {
        size += component.text.size();
        parts += component.parts;
        events += component.name == "VEVENT";
    }
    if (size > bounds.maxBytes)
        return "it would be larger than " + std::to_string(bounds.maxBytes) + " bytes";
    if (parts > bounds.maxComponents)
        return "it would hold more than " + std::to_string(bounds.maxComponents) + " components";
    if (events > bounds.maxEvents)
        return "it would hold more than " + std::to_string(bounds.maxEvents) + " events";
    return {};
}

void PrintTo(CalendarText::Verdict verdict, std::ostream* out)
{
    switch (verdict) {
    case CalendarText::Verdict::Calendar:
        *out << "Calendar";
        return;
    case CalendarText::Verdict::NotACalendar:
        *out << "NotACalendar";
        return;
    case CalendarText::Verdict::PastBound:
        *out << "PastBound";
        return;
    }
    *out << "Verdict(" << static_cast<int>(verdict) << ")";
}

} // namespace services::detail
