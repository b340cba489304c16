#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/host/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/Window.h"

#include "PickerDriving.h"
#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/DeviceInfo.h"
#include "recurring/screens/RecurEndDateViewFactory.h"
#include "recurring/screens/RecurringEndDateViewCtrl.h"
#include "recurring/screens/RepeatTypeViewFactory.h"
#include "recurring/screens/SelectRecurringTypeView.h"
#include "recurring/screens/SelectRepeatTypeViewCtrl.h"
#include "store/VXDateTimeUtils.h"

namespace {

using recurringscreenstest::pickRow;

base::Date day(int year, int month, int dayOfMonth, int hour = 0, int minute = 0)
{
    return VXDateTimeUtils().dateWithYear(year, month, dayOfMonth, hour, minute, 0);
}

struct Recorder : SelectRepeatTypeDelegate, SelectRecurringTypeDelegate, RecurringEndDateDelegate {
    void repeatTypeDidSelected(const std::string& type) override { heard.push_back(type); }
    void didSelectRecurringType(const std::string& type) override { heard.push_back("popup " + type); }
    void recurringEndDateDidSelected(base::Date date, bool isForever) override
    {
        heard.push_back(VXDateTimeUtils().stringFromDateWithTime(date) + (isForever ? " forever" : ""));
    }
    std::vector<std::string> heard;
};

// A navigation stack in a window, with a plain screen at its root onto which a test pushes.
class RecurringPickersTest : public ::testing::Test {
protected:
    void start(std::string_view device = "iPhone 6")
    {
        driver = std::make_unique<host::Driver>(device, 1);
        base::Clock::set(day(2026, 3, 14, 10));
        AppCentral::instance().setAppScreenWidth(static_cast<float>(ui::Screen::main().bounds().size.width));
        CustomThemes::setCustomThemes();
        navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, navigation);
        window->makeKeyAndVisible();
        driver->pumpUntilIdle();
    }

    void push(const std::shared_ptr<ui::ViewController>& screen)
    {
        navigation->pushViewController(screen, false);
        driver->pumpUntilIdle();
    }

    void tap(std::string_view label)
    {
        auto status = driver->tap(label);
        ASSERT_TRUE(status.isOk()) << status.message();
    }

    std::shared_ptr<SelectRepeatTypeViewCtrl> pushRepeatScreen(const std::string& type, base::Date start)
    {
        auto screen = std::make_shared<SelectRepeatTypeViewCtrl>();
        screen->setSelectedRepeatType_(type);
        screen->setStartDate_(start);
        screen->setDelegate_(recorder);
        push(screen);
        return screen;
    }

    std::unique_ptr<host::Driver> driver;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

// The preview line of both pickers: one step of the type from the start date.
struct PreviewCase {
    const char* name;
    base::Date start;
    const char* type;
    int row; // the type's row in the picker
    const char* preview;
};

const std::vector<PreviewCase>& previewCases()
{
    static const std::vector<PreviewCase> cases {
        { "month end clamps", day(2026, 1, 31, 9), "Monthly", 5, "Next repeat date\n 28-Feb-2026, Saturday" },
        { "before the 15th", day(2026, 3, 14, 9), "Bi-Monthly", 6, "Next repeat date\n 15-Mar-2026, Sunday" },
        { "after the 15th", day(2026, 3, 20, 9), "Bi-Monthly", 6, "Next repeat date\n 1-Apr-2026, Wednesday" },
        { "fifteen days", day(2026, 3, 1, 9), "Bi-Weekly", 3, "Next repeat date\n 16-Mar-2026, Monday" },
        { "leap day", day(2028, 2, 29, 9), "Yearly", 8, "Next repeat date\n 28-Feb-2029, Wednesday" },
        { "no repetition", day(2026, 3, 1, 9), "None", 0, "" },
    };
    return cases;
}

TEST_F(RecurringPickersTest, RepeatTypeScreenPreviewsTheNextDateAndReportsOnBack)
{
    start();
    for (const auto& c : previewCases()) {
        // Opened on the type: the picker rests on its row and the preview shows at once.
        auto screen = pushRepeatScreen(c.type, c.start);
        EXPECT_EQ(screen->picker()->selectedRowInComponent(0), c.row) << c.name;
        EXPECT_EQ(screen->descLabel()->text(), c.preview) << c.name;
        EXPECT_EQ(screen->repeatBtn_()->text(), c.type) << c.name;
        int drop = std::string(c.preview).empty() ? SelectRepeatTypeViewCtrl::kNoneLabelDrop : 0;
        EXPECT_EQ(screen->repeatBtn_()->frame().origin.y, screen->recNoneYPt() + drop) << c.name;
        navigation->popViewControllerAnimated(false);
        driver->pumpUntilIdle();

        // Reached by turning the wheel from "None".
        auto picked = pushRepeatScreen("None", c.start);
        pickRow(*driver, *picked->picker(), c.row);
        EXPECT_EQ(picked->descLabel()->text(), c.preview) << c.name;
        EXPECT_EQ(picked->repeatBtn_()->frame().origin.y, picked->recNoneYPt() + drop) << c.name;
        tap("Back");
        ASSERT_FALSE(recorder->heard.empty()) << c.name;
        EXPECT_EQ(recorder->heard.back(), c.type) << c.name;
        navigation->popViewControllerAnimated(false);
        driver->pumpUntilIdle();
    }
}

TEST_F(RecurringPickersTest, RepeatTypeScreenKeepsAnUnknownTextUntilARowIsPicked)
{
    start();
    auto screen = pushRepeatScreen("Every other Tuesday", day(2026, 3, 1, 9));
    EXPECT_EQ(screen->picker()->selectedRowInComponent(0), 0);
    EXPECT_EQ(screen->descLabel()->text(), "");
    tap("Back");
    pickRow(*driver, *screen->picker(), 2);
    tap("Back");
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "Every other Tuesday", "Weekly" }));
}

TEST_F(RecurringPickersTest, RepeatTypePopupReportsOnlyThroughDone)
{
    start();
    for (const auto& c : previewCases()) {
        auto popup = SelectRecurringTypeView::create(window->bounds(), {}, "None", c.start);
        popup->setDelegate_(recorder);
        window->addSubview(popup);
        driver->pumpUntilIdle();
        pickRow(*driver, popup->pickerView(), c.row);
        EXPECT_EQ(popup->dateLbl().text(), c.preview) << c.name;
        EXPECT_EQ(popup->repeatLbl().text(), c.type) << c.name;
        // The type label sits lower when no date line follows it.
        EXPECT_EQ(popup->repeatLbl().frame().origin.y, std::string(c.preview).empty() ? 33 : 10) << c.name;
        ASSERT_TRUE(driver->tapId("PopupDone").isOk()) << c.name;
        driver->advance(1);
        EXPECT_EQ(popup->window(), nullptr) << c.name;
        ASSERT_FALSE(recorder->heard.empty());
        EXPECT_EQ(recorder->heard.back(), std::string("popup ") + c.type) << c.name;
    }
    std::size_t heard = recorder->heard.size();

    auto popup = SelectRecurringTypeView::create(window->bounds(), {}, "Monthly", day(2026, 1, 31, 9));
    popup->setDelegate_(recorder);
    window->addSubview(popup);
    driver->pumpUntilIdle();
    EXPECT_EQ(popup->pickerView().selectedRowInComponent(0), 5);
    EXPECT_EQ(popup->dateLbl().text(), "Next repeat date\n 28-Feb-2026, Saturday");
    pickRow(*driver, popup->pickerView(), 8);
    ASSERT_TRUE(driver->tapId("PopupTitleClose").isOk());
    driver->advance(1);
    EXPECT_EQ(popup->window(), nullptr);
    EXPECT_EQ(recorder->heard.size(), heard) << "closing reports nothing";
}

// The mouse wheel over the repeat popup's wheel turns it a row a notch, as a drag would.
TEST_F(RecurringPickersTest, TheMouseWheelTurnsTheRepeatWheel)
{
    start();
    auto popup = SelectRecurringTypeView::create(window->bounds(), {}, "None", day(2026, 1, 31, 9));
    popup->setDelegate_(recorder);
    window->addSubview(popup);
    driver->pumpUntilIdle();
    auto& picker = popup->pickerView();
    auto point = picker.convertPoint(picker.bounds().center(), nullptr);
    for (int notch = 1; notch <= 2; ++notch) {
        driver->scrollAt(point, 0, 40);
        driver->pumpUntilIdle();
        EXPECT_EQ(picker.selectedRowInComponent(0), notch);
    }
    EXPECT_EQ(popup->repeatLbl().text(), picker.titleForRow(2, 0));
    driver->scrollAt(point, 0, -40);
    driver->pumpUntilIdle();
    EXPECT_EQ(picker.selectedRowInComponent(0), 1);
    ASSERT_TRUE(driver->tapId("PopupDone").isOk());
    driver->advance(1);
    ASSERT_FALSE(recorder->heard.empty());
    EXPECT_EQ(recorder->heard.back(), "popup " + picker.titleForRow(1, 0));
}

TEST_F(RecurringPickersTest, EndDateScreenRefusesADateBeforeTheStart)
{
    start();
    struct Case {
        const char* name;
        std::optional<base::Date> start;
        base::Date end;
        const char* button;
        const char* heard; // nothing: refused with the alert
    };
    const base::Date start10 = day(2026, 3, 10, 9);
    const std::vector<Case> cases {
        { "day before", start10, day(2026, 3, 9, 9), "Back", nullptr },
        { "minute before", start10, day(2026, 3, 10, 8, 59), "Back", nullptr },
        { "same moment", start10, start10, "Back", "10-Mar-2026 09:00" },
        { "day after", start10, day(2026, 3, 11, 9), "Back", "11-Mar-2026 09:00" },
        { "no start", std::nullopt, day(2020, 1, 1, 9), "Back", "01-Jan-2020 09:00" },
        { "forever unchecked", start10, day(2026, 3, 9, 9), "Forever", "09-Mar-2026 09:00 forever" },
    };
    for (const auto& c : cases) {
        recorder->heard.clear();
        auto screen = std::make_shared<RecurringEndDateViewCtrl>();
        if (c.start)
            screen->setStartDate_(*c.start);
        screen->setDelegate_(recorder);
        push(screen);
        // The end is chosen on the picker: only a choice is reported.
        screen->datePicker()->setDate(c.end);
        screen->datePicker()->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
        tap(c.button);
        if (c.heard) {
            EXPECT_EQ(recorder->heard, std::vector<std::string> { c.heard }) << c.name;
        } else {
            EXPECT_TRUE(recorder->heard.empty()) << c.name;
            EXPECT_TRUE(driver->find("Select an end date greater than start date")) << c.name;
            tap("Ok");
            EXPECT_FALSE(driver->find("Select an end date greater than start date")) << c.name;
            EXPECT_EQ(navigation->topViewController(), screen.get()) << c.name;
        }
        navigation->popViewControllerAnimated(false);
        driver->pumpUntilIdle();
    }
}

// Back without a choice used to report the date the screen starts on (now, for a repetition
// without end), and the editors stored it: the series ended today. It reports nothing and leaves.
TEST_F(RecurringPickersTest, EndDateScreenBackWithoutAChoiceKeepsTheEnd)
{
    start();
    const std::vector<std::optional<base::Date>> handedIn { std::nullopt, day(2026, 6, 30, 9) };
    for (const auto& end : handedIn) {
        SCOPED_TRACE(end ? "an end handed in" : "no end (Forever)");
        recorder->heard.clear();
        auto screen = std::make_shared<RecurringEndDateViewCtrl>();
        screen->setStartDate_(day(2026, 3, 1, 9));
        if (end)
            screen->setSelectedDate_(*end);
        screen->setDelegate_(recorder);
        push(screen);
        tap("Back");
        driver->pumpUntilIdle();
        EXPECT_TRUE(recorder->heard.empty()) << recorder->heard.front();
        EXPECT_NE(navigation->topViewController(), screen.get());
    }
}

TEST_F(RecurringPickersTest, EndDateScreenStartsOnNowAndFollowsThePicker)
{
    start();
    auto screen = std::make_shared<RecurringEndDateViewCtrl>();
    screen->setDelegate_(recorder);
    push(screen);
    EXPECT_EQ(screen->dateBtn_()->text(), "Mar 14, 2026");
    EXPECT_EQ(screen->dayLabel()->text(), "Saturday");
    EXPECT_EQ(screen->datePicker()->date(), base::Clock::now());
    // One day on: the picker's day wheel turned by a row.
    screen->datePicker()->setDate(day(2026, 3, 15, 10));
    screen->datePicker()->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    EXPECT_EQ(screen->dateBtn_()->text(), "Mar 15, 2026");
    EXPECT_EQ(screen->dayLabel()->text(), "Sunday");
    tap("Back");
    EXPECT_EQ(recorder->heard, std::vector<std::string> { "15-Mar-2026 10:00" });
}

// Used to go wrong: the end date's wheels showed cut rows at their top and bottom, the lowest
// running under the Forever button, and on the tablet, in the pane beside the side menu, the page
// ran past the pane's edge. The wheels show whole rows only, Forever lies below the lowest of
// them, and every view of the page lies within it, on the phone, and on the tablet in a pane and
// in a sheet.
TEST_F(RecurringPickersTest, EndDatePageShowsWholeRowsAboveForeverWithinItsPane)
{
    enum class Place { Screen, Pane, Sheet };
    struct Case {
        const char* name;
        const char* device;
        Place place;
    };
    const Case cases[] = {
        { "phone", "iPhone 6", Place::Screen },
        { "tablet pane", "iPad", Place::Pane },
        { "tablet sheet", "iPad", Place::Sheet },
    };
    for (const auto& c : cases) {
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            const std::string name = std::string(c.name) + ", " + theme;
            AppThemeConfig::instance().setTheme(theme);
            DeviceInfo::resetForTesting();
            AppCentral::instance().reset();
            start(c.device);
            auto stack = navigation;
            if (c.place == Place::Pane) {
                // The side menu in the primary column, the page's stack in the detail.
                auto split = std::make_shared<ui::SplitViewController>();
                stack = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
                split->setViewControllers({ std::make_shared<ui::ViewController>(), stack });
                ui::setRootViewController(*window, split);
            } else if (c.place == Place::Sheet) {
                stack = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
                stack->setModalPresentationStyle(ui::ModalPresentationStyle::PageSheet);
                navigation->presentViewController(stack, false);
            }
            driver->pumpUntilIdle();
            auto screen = std::make_shared<RecurringEndDateViewCtrl>();
            screen->setStartDate_(day(2026, 3, 1, 9));
            screen->setDelegate_(recorder);
            stack->pushViewController(screen, false);
            driver->advance(1);

            auto& page = *screen->view();
            const auto pageFrame = page.convertRect(page.bounds(), nullptr);
            for (const auto& view : page.subviews()) {
                if (view->isHidden())
                    continue;
                const auto frame = view->convertRect(view->bounds(), nullptr);
                EXPECT_TRUE(frame.minX() >= pageFrame.minX() - 0.5 && frame.maxX() <= pageFrame.maxX() + 0.5
                    && frame.maxY() <= pageFrame.maxY() + 0.5)
                    << name << ": " << view->accessibilityLabel() << " runs past the page";
            }

            // The rows of ink the wheels draw, and the row slots they fall in (the band in the
            // middle, rows of the wheel's row height above and below it).
            auto& picker = screen->datePicker()->pickerView();
            const auto picture = driver->renderView(picker);
            int top = -1, bottom = -1;
            for (int y = 0; y < picture.pixelHeight(); ++y) {
                for (int x = 0; x < picture.pixelWidth(); ++x) {
                    if (picture.pixel(x, y).a > 0.15) {
                        top = top < 0 ? y : top;
                        bottom = y;
                        break;
                    }
                }
            }
            ASSERT_GE(top, 0) << name;
            const double rowHeight = picker.rowHeightForComponent(0);
            const double middle = picker.bounds().midY();
            auto slot = [&](int pixelRow) {
                double y = (pixelRow + 0.5) / picture.scale();
                double centre = middle + std::round((y - middle) / rowHeight) * rowHeight;
                return std::pair { centre - rowHeight / 2, centre + rowHeight / 2 };
            };
            EXPECT_GE(slot(top).first, -0.5) << name << ": the wheels' top row is cut";
            EXPECT_LE(slot(bottom).second, picker.bounds().maxY() + 0.5) << name << ": the wheels' bottom row is cut";
            auto forever = screen->foreverButton();
            ASSERT_TRUE(forever) << name;
            const double lowestRow = picker.convertRect({ { 0, slot(bottom).second }, { 1, 0 } }, nullptr).minY();
            EXPECT_GE(forever->convertRect(forever->bounds(), nullptr).minY(), lowestRow - 0.5)
                << name << ": a row of the wheels runs under Forever";

            const std::string file = std::string("recurring-until-")
                + (c.place == Place::Screen      ? "phone"
                        : c.place == Place::Pane ? "tablet-pane"
                                                 : "tablet-sheet")
                + "-" + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light") + ".png";
            EXPECT_TRUE(driver->snapshot(file).isOk()) << name;
            window->setHidden(true);
        }
    }
    AppThemeConfig::instance().setTheme("Tallibo Light");
}

TEST_F(RecurringPickersTest, FactoriesPlaceViewsByDevice)
{
    struct Case {
        const char* device;
        double pickerY; // repeat-type picker
        ui::Rect repeatBox;
        ui::Rect foreverButton;
        ui::Rect endDatePicker;
    };
    const std::vector<Case> cases {
        { "iPhone 4s", 210, { { 15, 40 }, { 290, 170 } }, { { 25, 360 }, { 270, 50 } }, { { 0, 160 }, { 320, 250 } } },
        { "iPhone 5", 274, { { 15, 40 }, { 290, 170 } }, { { 25, 450 }, { 270, 50 } }, { { 0, 220 }, { 320, 250 } } },
        { "iPhone 6", 314, { { 15, 40 }, { 345, 170 } }, { { 52, 490 }, { 270, 50 } }, { { 0, 240 }, { 375, 250 } } },
        { "iPhone 6 Plus", 374, { { 15, 40 }, { 384, 170 } }, { { 72, 550 }, { 270, 50 } },
            { { 0, 270 }, { 414, 250 } } },
        { "iPad", 320, { { 129, 25 }, { 510, 204 } }, { { 249, 500 }, { 270, 50 } }, { { 114, 240 }, { 540, 250 } } },
    };
    for (const auto& c : cases) {
        host::Driver device(c.device, 1);
        DeviceInfo::resetForTesting();
        AppCentral::instance().reset();
        AppCentral::instance().setAppScreenWidth(static_cast<float>(ui::Screen::main().bounds().size.width));
        EXPECT_EQ(RepeatTypeViewFactory().createPicker()->frame().origin.y, c.pickerY) << c.device;
        EXPECT_EQ(RepeatTypeViewFactory().createRepeatBgView()->frame(), c.repeatBox) << c.device;
        EXPECT_EQ(RecurEndDateViewFactory().createForEverButton()->frame(), c.foreverButton) << c.device;
        EXPECT_EQ(RecurEndDateViewFactory().createDatePicker()->frame(), c.endDatePicker) << c.device;
        // On the tablet, Forever lies below the wheels and covers none of their rows.
        if (std::string(c.device) == "iPad") {
            EXPECT_GE(RecurEndDateViewFactory().createForEverButton()->frame().minY(),
                RecurEndDateViewFactory().createDatePicker()->frame().maxY());
        }
    }
}

} // namespace
