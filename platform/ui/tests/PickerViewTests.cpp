#include <gtest/gtest.h>

#include "platform/base/Calendar.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"

#include "UiTestSupport.h"

namespace pickerviewtests {

using namespace ui;
using namespace ui::testing;

namespace {

    // Two wheels: reminder texts and a number wheel; records what the user chose.
    class Source : public PickerViewDataSource, public PickerViewDelegate {
    public:
        std::vector<std::string> texts { "None", "5 minutes before", "10 minutes before", "15 minutes before",
            "30 minutes before", "1 hour before" };
        std::vector<std::string> chosen;

        int numberOfComponentsInPickerView(PickerView&) override { return 2; }
        int pickerViewNumberOfRowsInComponent(PickerView&, int component) override
        {
            return component == 0 ? int(texts.size()) : 100;
        }
        std::optional<std::string> pickerViewTitleForRow(PickerView&, int row, int component) override
        {
            return component == 0 ? texts[std::size_t(row)] : std::to_string(row);
        }
        void pickerViewDidSelectRow(PickerView& picker, int row, int component) override
        {
            chosen.push_back(std::to_string(component) + ":" + picker.titleForRow(row, component));
        }
    };

    std::string dateText(base::Date date)
    {
        auto c = base::Calendar(base::TimeZone::utc()).components(date);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.hour, c.minute);
        return text;
    }

} // namespace

TEST(PickerView, ReportsTheRowChosenByTapDragAndWheel)
{
    auto window = showWindow();
    auto picker = std::make_shared<PickerView>(Rect(0, 0, 320, 216));
    auto source = std::make_shared<Source>();
    picker->setDataSource(source);
    picker->setDelegate(source);
    window->addSubview(picker);
    picker->selectRow(2, 0);
    EXPECT_TRUE(source->chosen.empty()) << "selecting from code reports nothing";
    ASSERT_EQ(picker->numberOfComponents(), 2);
    Rect left = picker->componentRect(0);
    double rowHeight = picker->rowHeightForComponent(0);

    // A tap one row below the band turns to the next row.
    tapAt({ left.midX(), 108 + rowHeight });
    // Dragging up by two rows and a bit settles two rows further.
    touchAt(TouchPhase::Began, { left.midX(), 150 });
    touchAt(TouchPhase::Moved, { left.midX(), 130 });
    touchAt(TouchPhase::Moved, { left.midX(), 150 - 2.3 * rowHeight });
    touchAt(TouchPhase::Ended, { left.midX(), 150 - 2.3 * rowHeight });
    // Dragging far past the end stops on the last row.
    touchAt(TouchPhase::Began, { left.midX(), 200 });
    touchAt(TouchPhase::Moved, { left.midX(), -800 });
    touchAt(TouchPhase::Ended, { left.midX(), -800 });
    // A tap above row 0 stays there and reports nothing; the other wheel turns on its own.
    tapAt({ picker->componentRect(1).midX(), 108 - rowHeight });
    tapAt({ picker->componentRect(1).midX(), 108 + rowHeight });

    EXPECT_EQ(join(source->chosen), "0:15 minutes before 0:1 hour before 1:1");
    EXPECT_EQ(picker->selectedRowInComponent(0), 5);
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);

    source->texts.resize(2);
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 1) << "a reload keeps the selection within the rows";
}

TEST(DatePicker, SwitchingModesKeepsTheDateAndWheelsChangeOnlyTheirField)
{
    base::Calendar utc(base::TimeZone::utc());
    auto window = showWindow();
    auto picker = std::make_shared<DatePicker>(Rect(0, 0, 320, 216));
    picker->setTimeZone(base::TimeZone::utc());
    picker->setLocale(base::Locale("en_US"));
    picker->setDatePickerMode(DatePickerMode::Date);
    picker->setDate(utc.date(2026, 1, 31, 14, 45));
    window->addSubview(picker);
    int changes = 0;
    picker->addAction([&](Control&) { ++changes; }, ControlEvents::ValueChanged);
    PickerView& wheels = picker->pickerView();
    ASSERT_EQ(wheels.numberOfComponents(), 3);
    EXPECT_EQ(wheels.accessibilityLabel(), "January, 31, 2026") << "month, day, year in en_US";

    // A tap one row below the band on the month wheel: February has no 31st, so the day becomes
    // its last day and the time stays.
    double rowHeight = wheels.rowHeightForComponent(0);
    tapAt({ wheels.componentRect(0).midX(), 108 + rowHeight });
    EXPECT_EQ(dateText(picker->date()), "2026-02-28 14:45");
    EXPECT_EQ(wheels.selectedRowInComponent(1), 27) << "the day wheel follows";

    picker->setDatePickerMode(DatePickerMode::Time);
    EXPECT_EQ(dateText(picker->date()), "2026-02-28 14:45") << "switching modes keeps the date";
    ASSERT_EQ(wheels.numberOfComponents(), 3);
    EXPECT_EQ(wheels.accessibilityLabel(), "2, 45, PM");
    // Two rows up on the hour wheel: 12 PM on the same day.
    tapAt({ wheels.componentRect(0).midX(), 108 - 2 * rowHeight });
    EXPECT_EQ(dateText(picker->date()), "2026-02-28 12:45");
    tapAt({ wheels.componentRect(2).midX(), 108 - rowHeight }); // AM
    EXPECT_EQ(dateText(picker->date()), "2026-02-28 00:45");

    picker->setDatePickerMode(DatePickerMode::Date);
    EXPECT_EQ(dateText(picker->date()), "2026-02-28 00:45");
    EXPECT_EQ(wheels.accessibilityLabel(), "February, 28, 2026");
    EXPECT_EQ(changes, 3);

    // Limits hold against the user's turns.
    picker->setMinimumDate(utc.date(2026, 2, 10));
    tapAt({ wheels.componentRect(0).midX(), 108 - rowHeight }); // January
    EXPECT_EQ(dateText(picker->date()), "2026-02-10 00:00");
    EXPECT_EQ(wheels.accessibilityLabel(), "February, 10, 2026");
}

TEST(DatePicker, FollowsTheLocaleOrderAndClock)
{
    base::Calendar utc(base::TimeZone::utc());
    auto picker = std::make_shared<DatePicker>();
    picker->setTimeZone(base::TimeZone::utc());
    picker->setLocale(base::Locale("de_DE"));
    picker->setDate(utc.date(2026, 3, 5, 18, 7));
    picker->setDatePickerMode(DatePickerMode::Date);
    EXPECT_EQ(picker->pickerView().accessibilityLabel(), "5, März, 2026");
    picker->setDatePickerMode(DatePickerMode::Time);
    EXPECT_EQ(picker->pickerView().accessibilityLabel(), "18, 07") << "24-hour wheels without AM/PM";
    picker->setTimeZone(base::TimeZone::fromIdentifier("Europe/Berlin"));
    EXPECT_EQ(picker->pickerView().accessibilityLabel(), "19, 07");
}

} // namespace pickerviewtests
