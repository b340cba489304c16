#include <gtest/gtest.h>

#include "platform/ui/PageControl.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"

#include "ControlTestSupport.h"
#include "UiTestSupport.h"

namespace switchtests {

using namespace ui;
using namespace ui::testing;

TEST(Switch, TapAndDragFlipItAndSendValueChanged)
{
    struct Case {
        const char* name;
        bool startOn;
        std::vector<Point> moves; // after touching down at the switch's centre (window coordinates)
        bool endOn;
        int changes;
    };
    const Case cases[] = {
        { "tap turns on", false, {}, true, 1 },
        { "tap turns off", true, {}, false, 1 },
        { "drag to the right side turns on", false, { { 60, 25 }, { 85, 25 } }, true, 1 },
        { "drag to the side it is on changes nothing", true, { { 80, 25 } }, true, 0 },
    };
    for (const auto& c : cases) {
        auto window = showWindow();
        auto control = std::make_shared<Switch>(Rect(10, 10, 100, 100));
        EXPECT_EQ(control->frame(), Rect(10, 10, 51, 31)) << "a switch keeps its own size";
        control->setOn(c.startOn);
        window->addSubview(control);
        int changes = 0;
        control->addAction([&](Control&) { ++changes; }, ControlEvents::ValueChanged);
        touchAt(TouchPhase::Began, { 35, 25 });
        for (Point p : c.moves)
            touchAt(TouchPhase::Moved, p);
        touchAt(TouchPhase::Ended, c.moves.empty() ? Point { 35, 25 } : c.moves.back());
        EXPECT_EQ(control->isOn(), c.endOn) << c.name;
        EXPECT_EQ(changes, c.changes) << c.name;
        Screen::main().reset();
    }
}

TEST(Switch, DrawsTheOnTintOnlyWhenOn)
{
    auto control = std::make_shared<Switch>();
    control->setOnTintColor(Color::red());
    EXPECT_EQ(countPixels(renderView(*control), Color::red()), 0);
    control->setOn(true);
    EXPECT_GT(countPixels(renderView(*control), Color::red()), 300);
    Rect thumb = control->thumbRect();
    EXPECT_GT(thumb.midX(), control->trackRect().midX()) << "the thumb sits on the right when on";
}

TEST(SegmentedControl, TapSelectsEnabledSegmentsAndMomentaryResends)
{
    auto window = showWindow();
    auto control = SegmentedControl::withTitles({ "Day", "Week", "Month", "Year" });
    control->setFrame(Rect(0, 0, 200, 30));
    window->addSubview(control);
    std::vector<int> sent;
    control->addAction([&](Control& c) { sent.push_back(static_cast<SegmentedControl&>(c).selectedSegmentIndex()); },
        ControlEvents::ValueChanged);
    control->setSelectedSegmentIndex(1);
    EXPECT_TRUE(sent.empty()) << "selecting from code sends nothing";

    control->setEnabled(false, 3);
    tapAt({ 125, 15 }); // Month
    tapAt({ 125, 15 }); // again: no change, nothing sent
    tapAt({ 175, 15 }); // Year, disabled
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    control->setMomentary(true);
    tapAt({ 25, 15 });
    tapAt({ 25, 15 });
    EXPECT_EQ(sent, (std::vector<int> { 2, 0, 0 }));
    EXPECT_EQ(control->segmentRect(2), Rect(100, 0, 50, 30));

    control->insertSegmentWithTitle("All", 0);
    EXPECT_EQ(control->selectedSegmentIndex(), 1) << "the selection follows its segment";
    EXPECT_EQ(control->titleForSegmentAtIndex(1), "Day");
}

TEST(SegmentedControl, SelectedSegmentDrawnInSelectedTint)
{
    auto control = SegmentedControl::withTitles({ "+", "-" });
    control->setFrame(Rect(0, 0, 90, 30));
    control->setTintColor(Color::blue());
    control->setSelectedSegmentTintColor(Color::red());
    control->setSelectedSegmentIndex(1);
    auto bitmap = renderView(*control);
    EXPECT_GT(countPixels(bitmap, Color::red(), Rect(45, 0, 45, 30)), 800);
    EXPECT_EQ(countPixels(bitmap, Color::red(), Rect(0, 0, 45, 30)), 0);
}

// The control used to be a blue outline with a filled selected segment, invisible in a white bar
// once the theme made the selection white. It is a grey track with a raised pill now, on white and
// on dark bars alike.
TEST(SegmentedControl, GreyTrackWithARaisedSelectedPill)
{
    const struct {
        const char* name;
        Color bar;
    } cases[] = { { "white bar", Color::white() }, { "dark bar", Color::fromRGBA8(28, 28, 30) } };
    for (const auto& c : cases) {
        auto bar = std::make_shared<View>(Rect(0, 0, 200, 40));
        bar->setBackgroundColor(c.bar);
        auto control = SegmentedControl::withTitles({ "Week", "Month" });
        control->setFrame(Rect(0, 6, 200, 28));
        control->setSelectedSegmentIndex(1);
        bar->addSubview(control);
        auto bitmap = renderView(*bar);
        auto at = [&](double x, double y) { return bitmap.colorAt({ x, y }); };
        Color track = at(10, 6 + 14);
        Color pill = at(110, 6 + 14);
        EXPECT_NE(track, c.bar) << c.name << ": the track shows on the bar";
        EXPECT_EQ(pill, Color::white()) << c.name;
        EXPECT_NE(at(199, 6 + 14), pill) << c.name << ": the pill sits inside the track";
        // Raised: its shadow darkens the track just under it, not under the other segment.
        double underPill = at(150, 6 + 27).r;
        double underOther = at(50, 6 + 27).r;
        EXPECT_LT(underPill, underOther) << c.name;
    }
    // A control with a background of its own draws that instead of the grey track.
    auto control = SegmentedControl::withTitles({ "Week", "Month" });
    control->setFrame(Rect(0, 0, 200, 28));
    control->setBackgroundColor(Color::fromRGBA8(0, 128, 0));
    control->setSelectedSegmentIndex(0);
    auto bitmap = renderView(*control);
    EXPECT_EQ(bitmap.colorAt({ 190, 14 }), Color::fromRGBA8(0, 128, 0));
}

TEST(PageControl, TapsStepOnePageAndStayInRange)
{
    auto window = showWindow();
    auto pages = std::make_shared<PageControl>(Rect(0, 0, 200, 37));
    pages->setNumberOfPages(3);
    window->addSubview(pages);
    int changes = 0;
    pages->addAction([&](Control&) { ++changes; }, ControlEvents::ValueChanged);
    tapAt({ 190, 18 });
    tapAt({ 190, 18 });
    tapAt({ 190, 18 }); // already on the last page
    EXPECT_EQ(pages->currentPage(), 2);
    tapAt({ 5, 18 });
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(changes, 3);
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
}

} // namespace switchtests
