#pragma once

#include <memory>
#include <optional>

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/Locale.h"
#include "platform/base/TimeZone.h"
#include "platform/ui/Control.h"
#include "platform/ui/Screen.h"

namespace ui {

class PickerView;

enum class DatePickerMode { Time, Date, DateAndTime };
enum class DatePickerStyle { Automatic, Wheels };

// Picks a moment with wheels: month, day and year in the date mode (in the locale's order), hour,
// minute and, in 12-hour locales, AM/PM in the time mode, and a day wheel with hour and minute in
// the date-and-time mode. The picker holds one date in every mode: switching modes shows another
// part of the same moment, and turning a wheel changes only its field (a day past the month's end
// becomes the month's last day). Dates are kept within minimumDate and maximumDate. A turn by the
// user sends ValueChanged; setDate sends nothing. Main thread only.
class DatePicker : public Control {
public:
    explicit DatePicker(const Rect& frame = {});

    base::Date date() const { return date_; }
    void setDate(base::Date date, bool animated = false);
    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);
    std::optional<base::Date> minimumDate() const { return minimumDate_; }
    void setMinimumDate(std::optional<base::Date> date);
    std::optional<base::Date> maximumDate() const { return maximumDate_; }
    void setMaximumDate(std::optional<base::Date> date);
    // Minutes step by this (1 to 30, a divisor of 60).
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int interval);
    const base::TimeZone& timeZone() const { return timeZone_; }
    void setTimeZone(std::optional<base::TimeZone> zone); // nothing: the device's zone
    const base::Locale& locale() const { return locale_; }
    void setLocale(std::optional<base::Locale> locale); // nothing: the current locale
    DatePickerStyle preferredDatePickerStyle() const { return style_; }
    void setPreferredDatePickerStyle(DatePickerStyle style) { style_ = style; }
    // The wheels' style (see PickerView).
    void setOverrideUserInterfaceStyle(UserInterfaceStyle style);
    UserInterfaceStyle overrideUserInterfaceStyle() const;

    // The wheels, for tests that turn them like a user.
    PickerView& pickerView() const { return *picker_; }

    Size sizeThatFits(Size size) const override;
    std::string accessibilityLabel() const override;

    // Keyboard: Up and Down step a day (a time picker its minutes), Page Up and Page Down a month
    // (an hour), within the limits, as the wheels would.
    bool takesStrayArrows() const override { return true; }
    bool handleOwnKey(const KeyEvent& event) override;

protected:
    bool activateByKey() override { return false; }
    void layoutSubviews() override;

private:
    class Wheels;
    friend class Wheels;

    void reload();
    void selectDateRows();
    void userChangedRow(int row, int component);

    base::Date date_;
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    std::optional<base::Date> minimumDate_;
    std::optional<base::Date> maximumDate_;
    int minuteInterval_ = 1;
    base::TimeZone timeZone_;
    base::Locale locale_;
    DatePickerStyle style_ = DatePickerStyle::Automatic;
    std::shared_ptr<Wheels> wheels_; // the picker's data source and delegate
    std::shared_ptr<PickerView> picker_;
};

} // namespace ui
