#include "platform/ui/DatePicker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Calendar.h"
#include "platform/base/DateFormatter.h"
#include "platform/ui/PickerView.h"

namespace ui {
namespace {

    constexpr int kFirstYear = 1900;
    constexpr int kLastYear = 2100;
    constexpr int kDaysEachWay = 500; // the date-and-time mode's day wheel reaches this far
    constexpr double kSecondsPerDay = 86400;

    std::string twoDigits(int value)
    {
        return (value < 10 ? "0" : "") + std::to_string(value);
    }

} // namespace

// The picker's data source and delegate: which fields the wheels show, their titles, and what a
// turn of a wheel does to the date.
class DatePicker::Wheels : public PickerViewDataSource, public PickerViewDelegate {
    enum class Field { Month, Day, Year, Hour, Minute, AmPm, DayOfRange };

public:
    explicit Wheels(DatePicker& owner)
        : owner_(owner)
    {
    }

    void configure()
    {
        const base::Locale& locale = owner_.locale_;
        uses12Hours_ = usesTwelveHours(locale);
        fields_.clear();
        switch (owner_.mode_) {
        case DatePickerMode::Date:
            fields_ = dateOrder(locale);
            break;
        case DatePickerMode::Time:
            fields_ = { Field::Hour, Field::Minute };
            break;
        case DatePickerMode::DateAndTime:
            fields_ = { Field::DayOfRange, Field::Hour, Field::Minute };
            break;
        }
        if (owner_.mode_ != DatePickerMode::Date && uses12Hours_)
            fields_.push_back(Field::AmPm);
        base::Calendar calendar(owner_.timeZone_);
        rangeStart_ = calendar.addingDays(-kDaysEachWay, calendar.startOfDay(owner_.date_));
        // Made once per configuration: the day wheel asks for a thousand titles.
        for (auto* formatter : { &monthFormatter_, &amPmFormatter_, &dayFormatter_ }) {
            formatter->setLocale(locale);
            formatter->setTimeZone(owner_.timeZone_);
        }
        monthFormatter_.setDateFormat("MMMM");
        amPmFormatter_.setDateFormat("a");
        dayFormatter_.setDateFormat("EEE MMM d");
    }

    int numberOfComponentsInPickerView(PickerView&) override { return int(fields_.size()); }

    int pickerViewNumberOfRowsInComponent(PickerView&, int component) override
    {
        switch (fields_[std::size_t(component)]) {
        case Field::Month:
            return 12;
        case Field::Day:
            return 31;
        case Field::Year:
            return kLastYear - kFirstYear + 1;
        case Field::Hour:
            return uses12Hours_ ? 12 : 24;
        case Field::Minute:
            return 60 / owner_.minuteInterval_;
        case Field::AmPm:
            return 2;
        case Field::DayOfRange:
            return 2 * kDaysEachWay + 1;
        }
        return 0;
    }

    std::optional<std::string> pickerViewTitleForRow(PickerView&, int row, int component) override
    {
        base::Calendar calendar(owner_.timeZone_);
        switch (fields_[std::size_t(component)]) {
        case Field::Month:
            return monthFormatter_.stringFromDate(calendar.date(2001, row + 1, 1, 12));
        case Field::Day:
            return std::to_string(row + 1);
        case Field::Year:
            return std::to_string(kFirstYear + row);
        case Field::Hour:
            return uses12Hours_ ? std::to_string(row == 0 ? 12 : row) : twoDigits(row);
        case Field::Minute:
            return twoDigits(row * owner_.minuteInterval_);
        case Field::AmPm:
            return amPmFormatter_.stringFromDate(calendar.date(2001, 1, 1, row == 0 ? 9 : 21));
        case Field::DayOfRange:
            return dayFormatter_.stringFromDate(calendar.addingDays(row, rangeStart_));
        }
        return std::nullopt;
    }

    double pickerViewWidthForComponent(PickerView& picker, int component) override
    {
        double width = picker.bounds().width();
        switch (fields_[std::size_t(component)]) {
        case Field::Month:
        case Field::DayOfRange:
            return width * 0.42;
        case Field::AmPm:
        case Field::Day:
        case Field::Hour:
        case Field::Minute:
            return width * 0.16;
        case Field::Year:
            return width * 0.22;
        }
        return 0;
    }

    void pickerViewDidSelectRow(PickerView&, int row, int component) override { owner_.userChangedRow(row, component); }

    // The row each wheel shows for `date`.
    int rowFor(Field field, base::Date date) const
    {
        base::Calendar calendar(owner_.timeZone_);
        auto parts = calendar.components(date);
        switch (field) {
        case Field::Month:
            return parts.month - 1;
        case Field::Day:
            return parts.day - 1;
        case Field::Year:
            return parts.year - kFirstYear;
        case Field::Hour:
            return uses12Hours_ ? parts.hour % 12 : parts.hour;
        case Field::Minute:
            return parts.minute / owner_.minuteInterval_;
        case Field::AmPm:
            return parts.hour >= 12 ? 1 : 0;
        case Field::DayOfRange:
            return calendar.daysBetween(rangeStart_, calendar.startOfDay(date));
        }
        return 0;
    }

    // The date with the field of `component` turned to `row`, everything else kept.
    base::Date apply(int row, int component) const
    {
        base::Calendar calendar(owner_.timeZone_);
        base::Date date = owner_.date_;
        auto parts = calendar.components(date);
        auto clampDay = [&] {
            int days = calendar.daysInMonth(calendar.date(parts.year, parts.month, 1));
            parts.day = std::min(parts.day, days);
        };
        switch (fields_[std::size_t(component)]) {
        case Field::Month:
            parts.month = row + 1;
            clampDay();
            break;
        case Field::Day:
            parts.day = row + 1;
            clampDay();
            break;
        case Field::Year:
            parts.year = kFirstYear + row;
            clampDay();
            break;
        case Field::Hour:
            parts.hour = uses12Hours_ ? row % 12 + (parts.hour >= 12 ? 12 : 0) : row;
            break;
        case Field::Minute:
            parts.minute = row * owner_.minuteInterval_;
            break;
        case Field::AmPm:
            parts.hour = parts.hour % 12 + row * 12;
            break;
        case Field::DayOfRange: {
            auto day = calendar.components(calendar.addingDays(row, rangeStart_));
            parts.year = day.year;
            parts.month = day.month;
            parts.day = day.day;
            break;
        }
        }
        // Seconds are kept as they were, so that turning a wheel changes only its own field.
        double seconds
            = date.timeIntervalSince1970() - calendar.date(calendar.components(date)).timeIntervalSince1970();
        return calendar.date(parts).dateByAddingTimeInterval(seconds);
    }

    const std::vector<Field>& fields() const { return fields_; }

private:
    static bool usesTwelveHours(const base::Locale& locale)
    {
        base::DateFormatter formatter;
        formatter.setLocale(locale);
        formatter.setTimeZone(base::TimeZone::utc());
        formatter.setTimeStyle(base::DateStyle::Short);
        return formatter.stringFromDate(base::Date(13 * 3600)).find("13") == std::string::npos;
    }

    // Month, day and year in the order the locale writes short dates.
    static std::vector<Field> dateOrder(const base::Locale& locale)
    {
        base::DateFormatter formatter;
        formatter.setLocale(locale);
        formatter.setTimeZone(base::TimeZone::utc());
        formatter.setDateStyle(base::DateStyle::Short);
        base::Calendar utc(base::TimeZone::utc());
        std::string text = formatter.stringFromDate(utc.date(2033, 11, 22, 12));
        std::vector<std::pair<std::size_t, Field>> found { { text.find("11"), Field::Month },
            { text.find("22"), Field::Day }, { text.find("33"), Field::Year } };
        if (std::any_of(found.begin(), found.end(), [](const auto& f) { return f.first == std::string::npos; }))
            return { Field::Month, Field::Day, Field::Year }; // a locale writing months as words
        std::sort(found.begin(), found.end());
        return { found[0].second, found[1].second, found[2].second };
    }

    DatePicker& owner_;
    std::vector<Field> fields_;
    bool uses12Hours_ = true;
    base::Date rangeStart_;
    base::DateFormatter monthFormatter_;
    base::DateFormatter amPmFormatter_;
    base::DateFormatter dayFormatter_;
};

DatePicker::DatePicker(const Rect& frame)
    : Control(frame.isEmpty() ? Rect(frame.origin, { 320, PickerView::kDefaultHeight }) : frame)
    , date_(base::Date::now())
    , timeZone_(base::TimeZone::device())
    , locale_(base::Locale::current())
    , picker_(std::make_shared<PickerView>(Rect({ 0, 0 }, bounds().size)))
{
    wheels_ = std::make_shared<Wheels>(*this);
    addSubview(picker_);
    wheels_->configure();
    picker_->setDataSource(wheels_);
    picker_->setDelegate(wheels_);
    reload();
}

void DatePicker::reload()
{
    wheels_->configure();
    picker_->reloadAllComponents();
    selectDateRows();
}

void DatePicker::selectDateRows()
{
    const auto& fields = wheels_->fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        picker_->selectRow(wheels_->rowFor(fields[i], date_), int(i));
}

void DatePicker::setDate(base::Date date, bool)
{
    if (minimumDate_)
        date = std::max(date, *minimumDate_);
    if (maximumDate_)
        date = std::min(date, *maximumDate_);
    date_ = date;
    reload();
}

void DatePicker::setDatePickerMode(DatePickerMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    reload(); // the same date, other wheels
}

void DatePicker::setMinimumDate(std::optional<base::Date> date)
{
    minimumDate_ = date;
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<base::Date> date)
{
    maximumDate_ = date;
    setDate(date_);
}

void DatePicker::setMinuteInterval(int interval)
{
    if (interval < 1 || interval > 30 || 60 % interval != 0)
        interval = 1;
    minuteInterval_ = interval;
    reload();
}

void DatePicker::setTimeZone(std::optional<base::TimeZone> zone)
{
    timeZone_ = zone.value_or(base::TimeZone::device());
    reload();
}

void DatePicker::setLocale(std::optional<base::Locale> locale)
{
    locale_ = locale.value_or(base::Locale::current());
    reload();
}

void DatePicker::setOverrideUserInterfaceStyle(UserInterfaceStyle style)
{
    picker_->setOverrideUserInterfaceStyle(style);
}

UserInterfaceStyle DatePicker::overrideUserInterfaceStyle() const
{
    return picker_->overrideUserInterfaceStyle();
}

void DatePicker::userChangedRow(int row, int component)
{
    auto self = shared_from_this();
    base::Date wanted = wheels_->apply(row, component);
    base::Date before = date_;
    setDate(wanted); // clamps and puts every wheel on the date's rows
    if (date_ != before)
        sendActionsForControlEvents(ControlEvents::ValueChanged);
}

Size DatePicker::sizeThatFits(Size size) const
{
    return { size.width > 0 ? size.width : 320, PickerView::kDefaultHeight };
}

std::string DatePicker::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    return own.empty() ? picker_->accessibilityLabel() : own;
}

void DatePicker::layoutSubviews()
{
    if (picker_->bounds().size == bounds().size)
        return;
    picker_->setFrame(bounds());
    picker_->reloadAllComponents(); // the wheels' widths follow the bounds
    selectDateRows();
}

bool DatePicker::handleOwnKey(const KeyEvent& event)
{
    bool page = event.key == Key::PageUp || event.key == Key::PageDown;
    if ((!page && event.key != Key::Up && event.key != Key::Down) || event.control || event.alt)
        return Control::handleOwnKey(event);
    base::Calendar calendar(timeZone());
    int sign = event.key == Key::Down || event.key == Key::PageDown ? 1 : -1;
    base::Date stepped = date();
    if (datePickerMode() == DatePickerMode::Time) {
        int minutes = page ? 60 : std::max(1, minuteInterval());
        stepped = calendar.adding(base::CalendarUnit::Minute, sign * minutes, stepped);
    } else {
        stepped = page ? calendar.addingMonths(sign, stepped) : calendar.addingDays(sign, stepped);
    }
    auto keep = shared_from_this();
    base::Date before = date();
    setDate(stepped, true); // within the picker's limits
    if (date() != before)
        sendActionsForControlEvents(ControlEvents::ValueChanged);
    return true;
}

} // namespace ui
