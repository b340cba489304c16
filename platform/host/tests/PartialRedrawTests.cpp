// The window draws only what changed (ui::FramePainter on ui::DamageTracker). Each screen kind is
// played here frame by frame as the window plays it, with real animations: every frame must equal
// a whole redraw of the screen, pixel for pixel, and a frame after a small change must draw no
// more than the changed view's area and its shadow.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/host/Driver.h"
#include "platform/host/InputRouter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/FramePainter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "toolkit_app/ToolkitApp.h"

namespace partialredrawtest {

// A list of numbered rows whose selection fades out after a tap, as lists in the app do.
class NumberedRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 60; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("Row");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "Row");
        cell->textLabel().setText("Row " + std::to_string(path.row));
        cell->detailTextLabel().setText(std::to_string(path.row * 7) + ".00");
        return cell;
    }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        table.deselectRowAtIndexPath(path, true);
    }
};

// A controller whose view holds one switch: the content of a sheet.
class SwitchScreen : public ui::ViewController {
public:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(ui::Color::white());
        toggle = std::make_shared<ui::Switch>(ui::Rect(40, 80, 0, 0));
        view()->addSubview(toggle);
    }
    std::shared_ptr<ui::Switch> toggle;
};

class PartialRedraw : public ::testing::Test {
protected:
    void SetUp() override { ui::Animator::setInstant(false); }
    void TearDown() override
    {
        ui::Animator::setInstant(true);
        ui::Application::sharedApplication().reset();
    }

    // Starts painting as a window does, at the driver's scale; the first frame is whole.
    void startPainting()
    {
        ASSERT_TRUE(driver.pumpUntilIdle());
        auto whole = driver.render();
        painter = std::make_unique<ui::FramePainter>(whole.pixelWidth(), whole.pixelHeight(), whole.scale());
        ASSERT_EQ(painter->paint(), ui::Region(painter->pixelBounds()));
    }

    // Paints a frame of what changed and checks it against a whole redraw. Returns the area drawn,
    // in points.
    ui::Region paintFrame(const std::string& step)
    {
        ui::Region pixels = painter->paint();
        auto whole = driver.render();
        std::string difference = host::Driver::firstDifferingPixel(painter->frame(), whole);
        EXPECT_EQ(difference, "") << step;
        if (!difference.empty() && !wroteDifference_) {
            // One pair of pictures per test, to look at what went wrong.
            wroteDifference_ = true;
            auto folder = base::testing::snapshotFolder();
            (void)painter->frame().writePNG(folder / (std::string(testName()) + "-drawn.png"));
            (void)whole.writePNG(folder / (std::string(testName()) + "-whole.png"));
        }
        double scale = painter->frame().scale();
        ui::Region points;
        for (const auto& rect : pixels.rects())
            points.add(ui::Rect(rect.x() / scale, rect.y() / scale, rect.width() / scale, rect.height() / scale));
        return points;
    }

    // Plays the running animations to their end, a frame every 1/60 s, checking each frame. Returns
    // how many frames it took.
    int playFrames(const std::string& what)
    {
        constexpr int kMostFrames = 240;
        int frames = 0;
        while (frames < kMostFrames) {
            ++frames;
            driver.advance(ui::RunLoop::kFrameInterval);
            paintFrame(what + ", frame " + std::to_string(frames));
            if (ui::RunLoop::main().isIdle() && !ui::RunLoop::main().hasDirtyWindows())
                break;
        }
        EXPECT_LT(frames, kMostFrames) << what << " never settled";
        return frames;
    }

    // Checks that `drawn` lies within `area` (screen points), give or take the half pixel each
    // edge rounds out to, and that something was drawn.
    static void expectWithin(const ui::Region& drawn, const ui::Rect& area, const std::string& step)
    {
        EXPECT_FALSE(drawn.isEmpty()) << step << ": nothing drawn";
        ui::Rect bounds = drawn.bounds();
        ui::Rect allowed = area.insetBy(-0.5 - 1e-6, -0.5 - 1e-6);
        EXPECT_TRUE(allowed.contains(bounds))
            << step << ": drew " << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x" << bounds.height()
            << ", beyond " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    }

    static ui::Rect onScreen(const ui::View& view) { return view.convertRect(view.bounds(), nullptr); }

    void press(ui::Point point)
    {
        host::InputRouter::deliver(host::PointerEvent { host::PointerPhase::Down, point.x, point.y, {} });
    }
    void release(ui::Point point)
    {
        host::InputRouter::deliver(host::PointerEvent { host::PointerPhase::Up, point.x, point.y, {} });
    }

    // Starts the toolkit app (tabs, navigation, modal, alert, popup).
    void launchToolkitApp()
    {
        ui::Application::sharedApplication().reset();
        app = std::make_shared<toolkit_app::App>(log);
        ui::Application::sharedApplication().setDelegate(app);
        ui::Application::sharedApplication().finishLaunching({});
    }

    static const char* testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    host::Driver driver;
    std::unique_ptr<ui::FramePainter> painter;
    toolkit_app::Log log;
    std::shared_ptr<toolkit_app::App> app;

private:
    bool wroteDifference_ = false;
};

TEST_F(PartialRedraw, TableRowHighlightDrawsTheRowAlone)
{
    auto rows = std::make_shared<NumberedRows>();
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 375, 667));
    table->setDataSource(rows);
    table->setDelegate(rows);
    driver.showInWindow(table);
    startPainting();

    auto cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(3, 0));
    ASSERT_TRUE(cell);
    ui::Rect row = onScreen(*cell);
    driver.tapAt(row.center());
    int frames = 0;
    while (frames < 60 && !(ui::RunLoop::main().isIdle() && !ui::RunLoop::main().hasDirtyWindows())) {
        std::string step = "the selection fading out, frame " + std::to_string(frames++);
        expectWithin(paintFrame(step), row, step);
        driver.advance(ui::RunLoop::kFrameInterval);
    }
    EXPECT_GT(frames, 3) << "the fade is animated";
    EXPECT_TRUE(paintFrame("at rest").isEmpty()) << "nothing left to draw";
}

TEST_F(PartialRedraw, ScrollingListDrawsTheListAlone)
{
    auto rows = std::make_shared<NumberedRows>();
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 64, 375, 500));
    table->setDataSource(rows);
    table->setDelegate(rows);
    auto screen = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
    screen->setBackgroundColor(ui::Color::fromRGBA8(240, 240, 245));
    screen->addSubview(table);
    driver.showInWindow(screen);
    startPainting();

    // A quick flick: the list goes on moving after the finger leaves, and slows down.
    driver.drag({ 180, 500 }, { 180, 200 }, 0.1, 6);
    double offsetAtRelease = table->contentOffset().y;
    int frames = 0;
    for (; frames < 300 && !(ui::RunLoop::main().isIdle() && !ui::RunLoop::main().hasDirtyWindows()); ++frames) {
        std::string step = "the fling, frame " + std::to_string(frames);
        ui::Region drawn = paintFrame(step);
        if (!drawn.isEmpty())
            expectWithin(drawn, onScreen(*table), step);
        driver.advance(ui::RunLoop::kFrameInterval);
    }
    paintFrame("the fling at rest");
    EXPECT_GT(frames, 10) << "the list decelerates over many frames";
    EXPECT_GT(table->contentOffset().y, offsetAtRelease + 50) << "it moved on after the finger left";
}

TEST_F(PartialRedraw, PopupFadesInAndItsButtonDrawsAlone)
{
    launchToolkitApp();
    startPainting();
    auto popup = toolkit_app::makePopup(*app->window, log);
    popup->setAlpha(0);
    app->window->addSubview(popup);
    ui::Animator::animateWithDuration(0.25, [&] { popup->setAlpha(1); });
    EXPECT_GT(playFrames("the popup fading in"), 5);

    auto dismiss = driver.find("Dismiss");
    ASSERT_TRUE(dismiss);
    ui::Rect button = onScreen(*dismiss);
    press(button.center());
    expectWithin(paintFrame("Dismiss pressed"), button, "Dismiss pressed");
    release(button.center());
    driver.pumpUntilIdle();
    expectWithin(paintFrame("the popup gone"), onScreen(*app->window), "the popup gone");
    EXPECT_EQ(log.back(), "popup:dismissed");
}

TEST_F(PartialRedraw, NavigationPushAndBackSlideFrameByFrame)
{
    launchToolkitApp();
    startPainting();
    ASSERT_TRUE(driver.tap("Open detail"));
    EXPECT_GT(playFrames("the push"), 10);
    auto* navigation = app->home->navigationController();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);

    // A label's new text on the pushed screen draws the label alone.
    auto label = std::make_shared<ui::Label>(ui::Rect(20, 200, 200, 30));
    label->setText("Before");
    navigation->topViewController()->view()->addSubview(label);
    playFrames("the label added");
    label->setText("After");
    expectWithin(paintFrame("the label's text"), onScreen(*label), "the label's text");

    auto* back = navigation->navigationBar().backButton();
    ASSERT_TRUE(back);
    ASSERT_TRUE(driver.tapView(back->sharedView()));
    EXPECT_GT(playFrames("back"), 10);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(PartialRedraw, SheetSlidesUpAndItsSwitchDrawsWithItsShadow)
{
    // A sheet is a card over a dimmed screen on the tablet.
    driver = host::Driver("iPad", 1);
    launchToolkitApp();
    startPainting();
    auto sheet = std::make_shared<SwitchScreen>();
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    app->tabs->presentViewController(sheet, true);
    EXPECT_GT(playFrames("the sheet sliding up"), 10);

    sheet->toggle->setOn(true, true);
    ui::Rect toggle = onScreen(*sheet->toggle);
    // The thumb's shadow: three blur radii of 3, its offset of 2 and 4 more points.
    double reach = 3 * 3 + 2 + 4;
    int frames = 0;
    while (frames < 60 && !(ui::RunLoop::main().isIdle() && !ui::RunLoop::main().hasDirtyWindows())) {
        ++frames;
        driver.advance(ui::RunLoop::kFrameInterval);
        std::string step = "the switch turning on, frame " + std::to_string(frames);
        ui::Region drawn = paintFrame(step);
        if (!drawn.isEmpty())
            expectWithin(drawn, toggle.insetBy(-reach, -reach), step);
    }

    sheet->dismissViewController(true);
    EXPECT_GT(playFrames("the sheet sliding down"), 10);
}

// A view with a shadow and no background of its own casts the shadow of what its subviews draw
// (the cards of the app's lists). When one of them moves, changes colour or goes, the whole
// shadow is drawn again: a frame that drew the subview alone would leave its old shadow, or miss
// the new one.
TEST_F(PartialRedraw, AShadowThatFollowsItsSubviewsIsDrawnAgainWhenOneChanges)
{
    auto content = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    content->setBackgroundColor(ui::Color::white());
    auto group = std::make_shared<ui::View>(ui::Rect(60, 60, 200, 200));
    group->layer().setShadowOpacity(0.6);
    group->layer().setShadowRadius(4);
    group->layer().setShadowOffset({ 0, 6 });
    auto card = std::make_shared<ui::View>(ui::Rect(20, 20, 80, 60));
    card->setBackgroundColor(ui::Color { 0.2, 0.4, 0.8, 1 });
    auto other = std::make_shared<ui::View>(ui::Rect(110, 110, 60, 60));
    other->setBackgroundColor(ui::Color { 0.9, 0.5, 0.1, 1 });
    group->addSubview(card);
    group->addSubview(other);
    content->addSubview(group);
    driver.showInWindow(content);
    startPainting();

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        { "a subview moved", [&] { card->setFrame(ui::Rect(30, 90, 80, 60)); } },
        { "a subview's colour seen through",
            [&] {
                card->setBackgroundColor(ui::Color { 0.2, 0.4, 0.8, 0.3 });
            } },
        { "a subview hidden", [&] { other->setHidden(true); } },
        { "a subview added",
            [&] {
                auto added = std::make_shared<ui::View>(ui::Rect(150, 10, 30, 30));
                added->setBackgroundColor(ui::Color::black());
                group->addSubview(added);
            } },
    };
    for (const auto& change : changes) {
        change.make();
        ASSERT_TRUE(driver.pumpUntilIdle());
        (void)paintFrame(change.name);
    }
}

TEST_F(PartialRedraw, AlertComesAndGoesAndItsButtonDrawsAlone)
{
    launchToolkitApp();
    startPainting();
    auto alert
        = ui::AlertController::alertControllerWithTitle("Alert", "Frame by frame", ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle("Later", ui::AlertActionStyle::Cancel, {}));
    alert->addAction(ui::AlertAction::actionWithTitle("OK", ui::AlertActionStyle::Default, {}));
    alert->show();
    EXPECT_GT(playFrames("the alert coming"), 3);

    auto ok = driver.find("OK");
    auto later = driver.find("Later");
    ASSERT_TRUE(ok && later);
    ui::Rect button = onScreen(*ok);
    // The alert opened with the ring on its bold button, Later; the press takes the ring away from
    // there, which draws where that button's ring was besides OK: its edge reaches 3 points out,
    // and a point more is drawn for the edge's anti-aliasing.
    ui::Rect ringWas = onScreen(*later).insetBy(-4, -4);
    press(button.center());
    expectWithin(paintFrame("OK pressed"), button.unionWith(ringWas), "OK pressed");
    release(button.center());
    playFrames("the alert going");
    EXPECT_FALSE(driver.find("Frame by frame"));
}

TEST_F(PartialRedraw, TabSwitchIsOneFrame)
{
    launchToolkitApp();
    startPainting();
    ASSERT_TRUE(driver.tap("History"));
    ui::Region drawn = paintFrame("History shown");
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_TRUE(painter->paint().isEmpty()) << "nothing more to draw after the first frame";
}

// A card with no background of its own casts the shadow of what its subviews draw (a group
// shadow, drawn from a picture of the group kept between frames). A subview's change draws that
// subview and the shadow around it, not the whole card; moving and fading the card moves its kept
// picture; each frame equals a whole redraw.
TEST_F(PartialRedraw, GroupShadowCardRedrawsWhereItsSubviewChanged)
{
    auto screen = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
    screen->setBackgroundColor(ui::Color::fromRGBA8(240, 240, 245));
    auto card = std::make_shared<ui::View>(ui::Rect(20, 100, 335, 300));
    card->layer().setShadowColor(ui::Color::black());
    card->layer().setShadowOffset({ 0, 2.5 });
    card->layer().setShadowRadius(4);
    card->layer().setShadowOpacity(0.3);
    auto top = std::make_shared<ui::View>(ui::Rect(0, 0, 335, 140));
    top->setBackgroundColor(ui::Color::white());
    auto bottom = std::make_shared<ui::View>(ui::Rect(0, 160, 335, 140));
    bottom->setBackgroundColor(ui::Color::white());
    auto label = std::make_shared<ui::Label>(ui::Rect(16, 50, 200, 30));
    label->setText("Before");
    top->addSubview(label);
    card->addSubview(top);
    card->addSubview(bottom);
    screen->addSubview(card);
    driver.showInWindow(screen);
    startPainting();

    label->setText("After, and longer");
    double reach = 4 * 3 + 2.5 + 4;
    ui::Region drawn = paintFrame("the label's new text");
    expectWithin(drawn, onScreen(*label).insetBy(-reach, -reach), "the label's new text");

    // A subview that goes changes the group's outline: the shadow follows it.
    bottom->removeFromSuperview();
    paintFrame("a subview removed");
    bottom->setFrame(ui::Rect(0, 170, 335, 100));
    card->addSubview(bottom);
    paintFrame("a subview added back, smaller");

    ui::Animator::animateWithDuration(0.3, [&] {
        card->setCenter({ card->center().x, card->center().y + 97.3 });
        card->setAlpha(0.6);
    });
    EXPECT_GT(playFrames("the card sliding and fading"), 5);
    label->setText("Changed while faded");
    paintFrame("the label's text on the faded card");
    EXPECT_TRUE(paintFrame("at rest").isEmpty()) << "nothing left to draw";
}

// A frame in which nothing changed draws nothing: after a screen settles, after a change that
// leaves everything as it was (the same text, the same offset, the same colour), and while time
// passes with nothing animating.
TEST_F(PartialRedraw, AFrameInWhichNothingChangedDrawsNothing)
{
    auto rows = std::make_shared<NumberedRows>();
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 64, 375, 500));
    table->setDataSource(rows);
    table->setDelegate(rows);
    auto screen = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
    screen->setBackgroundColor(ui::Color::fromRGBA8(240, 240, 245));
    auto label = std::make_shared<ui::Label>(ui::Rect(20, 600, 200, 30));
    label->setText("Total");
    screen->addSubview(table);
    screen->addSubview(label);
    driver.showInWindow(screen);
    startPainting();
    EXPECT_TRUE(paintFrame("right after the first frame").isEmpty());

    const struct {
        const char* name;
        std::function<void()> change;
    } sameAsBefore[] = {
        { "the same text", [&] { label->setText("Total"); } },
        { "the same offset", [&] { table->setContentOffset(table->contentOffset(), false); } },
        { "the same background", [&] { screen->setBackgroundColor(ui::Color::fromRGBA8(240, 240, 245)); } },
        { "the same frame", [&] { label->setFrame(label->frame()); } },
        { "time passing", [&] { driver.advance(1.0); } },
    };
    for (const auto& step : sameAsBefore) {
        step.change();
        EXPECT_TRUE(paintFrame(step.name).isEmpty()) << step.name << " drew something";
    }

    // And a real change after them still draws.
    label->setText("Sum");
    EXPECT_FALSE(paintFrame("a new text").isEmpty());
    EXPECT_TRUE(paintFrame("after the new text").isEmpty());
}

// A loaded machine may draw no frame while an alert goes: its whole fade ends between two frames and
// its window is gone before the next one. That frame still equals a whole redraw.
TEST_F(PartialRedraw, AnAlertThatWentBetweenTwoFramesLeavesNothingBehind)
{
    launchToolkitApp();
    startPainting();
    auto alert
        = ui::AlertController::alertControllerWithTitle("Alert", "Gone at once", ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle("OK", ui::AlertActionStyle::Default, {}));
    alert->show();
    playFrames("the alert coming");
    auto ok = driver.find("OK");
    ASSERT_TRUE(ok);
    ui::Rect button = onScreen(*ok);
    press(button.center());
    release(button.center());
    driver.advance(2.0);
    paintFrame("the first frame after the alert went");
    playFrames("after the alert");
    EXPECT_FALSE(driver.find("Gone at once"));
}

// A group whose shadow follows what its subviews draw, with a subview reaching out of the group's
// own bounds (a card's badge). Where the group is placed anew (moved, shown again, added back)
// its shadow is drawn around all of it: a frame that damaged the subviews' area without the
// shadow's reach left the new shadow under the badge out.
TEST_F(PartialRedraw, AGroupPlacedAnewDrawsItsShadowAroundEverySubview)
{
    auto content = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    content->setBackgroundColor(ui::Color::white());
    auto group = std::make_shared<ui::View>(ui::Rect(20, 20, 40, 40));
    // A hard, dark shadow well below what casts it: its band is plain to see.
    group->layer().setShadowColor(ui::Color::black());
    group->layer().setShadowOpacity(1);
    group->layer().setShadowRadius(1);
    group->layer().setShadowOffset({ 0, 16 });
    auto badge = std::make_shared<ui::View>(ui::Rect(150, 150, 60, 60));
    badge->setBackgroundColor(ui::Color { 0.2, 0.4, 0.8, 1 });
    group->addSubview(badge);
    content->addSubview(group);
    driver.showInWindow(content);
    startPainting();

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        { "moved", [&] { group->setFrame(ui::Rect(30, 57, 40, 40)); } },
        { "hidden", [&] { group->setHidden(true); } },
        { "shown again", [&] { group->setHidden(false); } },
        { "removed", [&] { group->removeFromSuperview(); } },
        { "added back elsewhere",
            [&] {
                group->setFrame(ui::Rect(10, 120, 40, 40));
                content->addSubview(group);
            } },
    };
    for (const auto& change : changes) {
        change.make();
        ASSERT_TRUE(driver.pumpUntilIdle());
        (void)paintFrame(change.name);
        if (group->isHidden() || !group->superview())
            continue;
        // The middle of the shadow's band under the badge.
        ui::Rect shown = onScreen(*badge);
        double scale = painter->frame().scale();
        int x = int(shown.midX() * scale), y = int((shown.maxY() + 8) * scale);
        auto whole = driver.render();
        auto hex = [](std::uint32_t pixel) {
            char text[16];
            std::snprintf(text, sizeof text, "%08x", pixel);
            return std::string(text);
        };
        EXPECT_EQ(hex(painter->frame().row(y)[x]), hex(whole.row(y)[x]))
            << change.name << ": the shadow under the badge at " << shown.midX() << "," << shown.maxY() + 8
            << " is not drawn as a whole redraw draws it";
        EXPECT_LT(whole.row(y)[x] & 0xff, 0x40u) << change.name << ": the shadow there is dark";
    }
}

} // namespace partialredrawtest
