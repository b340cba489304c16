// What a frame costs, read from ui::DrawCounts: a screen that stays still under an animation is
// drawn once, a scrolled list draws the strip that comes in and leaves the opaque bar over it
// alone, a view that only moves is drawn once into its picture, and a setter given the value it
// holds draws nothing. Each frame must still equal a whole redraw of the screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/Context.h"
#include "platform/host/Driver.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/FramePainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace {

// A view that counts how often its own drawing runs for a frame (not for the whole redraw the
// frame is checked against).
class CountingView : public ui::View {
public:
    using View::View;
    void draw(gfx::Context& context, const ui::Rect& dirty) override
    {
        if (counting)
            ++draws;
        View::draw(context, dirty);
    }
    int draws = 0;
    static inline bool counting = false;
};

// Numbered rows of a fixed height.
class Rows : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 200; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("Row");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "Row");
        cell->textLabel().setText("Row " + std::to_string(path.row));
        cell->detailTextLabel().setText(std::to_string(path.row * 3) + ".00");
        return cell;
    }
};

class FrameCost : public ::testing::Test {
protected:
    void SetUp() override { ui::Animator::setInstant(false); }
    void TearDown() override
    {
        ui::Animator::setInstant(true);
        ui::Application::sharedApplication().reset();
    }

    void startPainting()
    {
        ASSERT_TRUE(driver.pumpUntilIdle());
        auto whole = driver.render();
        painter = std::make_unique<ui::FramePainter>(whole.pixelWidth(), whole.pixelHeight(), whole.scale());
        painter->paint();
    }

    // Paints a frame of what changed, checks it against a whole redraw, and returns what painting
    // it cost (the whole redraw for the check not counted).
    ui::DrawCounts paintFrame(const std::string& step)
    {
        ui::DrawCounts before = ui::DrawCounts::current();
        CountingView::counting = true;
        painter->paint();
        CountingView::counting = false;
        ui::DrawCounts after = ui::DrawCounts::current();
        EXPECT_EQ(host::Driver::firstDifferingPixel(painter->frame(), driver.render()), "") << step;
        return { after.viewsDrawn - before.viewsDrawn, after.picturesMade - before.picturesMade,
            after.pixelsDrawn - before.pixelsDrawn, after.rowsLookedAt - before.rowsLookedAt };
    }

    bool isSettled() const { return ui::RunLoop::main().isIdle() && !ui::RunLoop::main().hasDirtyWindows(); }

    host::Driver driver;
    std::unique_ptr<ui::FramePainter> painter;
};

} // namespace

// The screen under a popup that zoomed and faded in was drawn again under the popup's growing
// rectangle in every frame.
TEST_F(FrameCost, AStillScreenUnderAZoomingPopupIsDrawnOnce)
{
    auto screen = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
    screen->setBackgroundColor(ui::Color::fromRGBA8(240, 240, 245));
    std::vector<std::shared_ptr<CountingView>> rows;
    for (int i = 0; i < 12; ++i) {
        auto row = std::make_shared<CountingView>(ui::Rect(0, 20 + i * 52, 375, 50));
        row->setBackgroundColor(i % 2 ? ui::Color::white() : ui::Color::fromRGBA8(250, 250, 220));
        rows.push_back(row);
        screen->addSubview(row);
    }
    auto window = driver.showInWindow(screen);
    startPainting();

    // As the app's popups are made: a dimming view over the whole screen and a panel with a shadow
    // that zooms and fades in over it.
    auto popup = std::make_shared<ui::View>(window->bounds());
    auto dim = std::make_shared<ui::View>(window->bounds());
    dim->setBackgroundColor(ui::Color::black().withAlpha(0.4));
    popup->addSubview(dim);
    auto panel = std::make_shared<CountingView>(ui::Rect(40, 150, 295, 300));
    panel->setBackgroundColor(ui::Color::white());
    panel->layer().setCornerRadius(10);
    panel->layer().setShadowOpacity(0.3);
    panel->layer().setShadowRadius(8);
    auto title = std::make_shared<ui::Label>(ui::Rect(20, 20, 255, 30));
    title->setText("Expense - Edit");
    panel->addSubview(title);
    popup->addSubview(panel);
    panel->setTransform(ui::AffineTransform::makeScale(0.5, 0.5));
    panel->setAlpha(0);
    window->addSubview(popup);
    ui::Animator::animateWithDuration(0.5, [&] {
        panel->setTransform(ui::AffineTransform::identity());
        panel->setAlpha(1);
    });

    auto drawsOfTheScreen = [&] {
        int draws = 0;
        for (const auto& row : rows)
            draws += row->draws;
        return draws;
    };
    int screenBefore = drawsOfTheScreen();
    int panelBefore = panel->draws;
    std::uint64_t picturesMade = 0;
    int frames = 0;
    for (; frames < 120 && !(frames > 0 && isSettled()); ++frames) {
        driver.advance(ui::RunLoop::kFrameInterval);
        picturesMade += paintFrame("the popup zooming in, frame " + std::to_string(frames)).picturesMade;
    }
    paintFrame("the popup at rest");
    EXPECT_GT(frames, 20) << "the zoom is animated";
    EXPECT_EQ(drawsOfTheScreen() - screenBefore, int(rows.size()))
        << "each view of the screen under the popup is drawn once, into the picture the frames are made from";
    EXPECT_EQ(picturesMade, 1u) << "the zooming panel's picture is made once and kept while it zooms";
    EXPECT_LE(panel->draws - panelBefore, 2) << "the panel is drawn into its picture, and once more when it stops";
}

// A list that scrolled under an opaque bar moved its pixels and drew the strip that came in, but
// the bar's area was damage in every frame and the bar was drawn again; the toolkit's tab bar,
// which painted its fill in its own drawing, was not known to be opaque and was drawn again too.
TEST_F(FrameCost, AScrolledListDrawsTheIncomingStripAndNotTheBarOverIt)
{
    struct Bar {
        const char* name;
        std::function<std::shared_ptr<ui::View>()> make;
    };
    const Bar bars[] = {
        { "a view filled opaque",
            [] {
                auto bar = std::make_shared<ui::View>();
                bar->setBackgroundColor(ui::Color::fromRGBA8(247, 247, 247));
                return bar;
            } },
        { "a tab bar", [] { return std::make_shared<ui::TabBar>(); } },
    };
    for (const auto& kind : bars) {
        auto rows = std::make_shared<Rows>();
        auto screen = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
        screen->setBackgroundColor(ui::Color::white());
        auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 375, 667));
        table->setDataSource(rows);
        screen->addSubview(table);
        // Opaque, across the list's bottom, with a button of its own.
        auto bar = kind.make();
        bar->setFrame(ui::Rect(0, 618, 375, 49));
        auto button = std::make_shared<CountingView>(ui::Rect(150, 4, 75, 41));
        button->setBackgroundColor(ui::Color::fromRGBA8(0, 122, 255));
        bar->addSubview(button);
        screen->addSubview(bar);
        auto window = driver.showInWindow(screen);
        startPainting();
        double scale = painter->frame().scale();

        ui::Rect barArea = bar->convertRect(bar->bounds(), nullptr);
        int hiddenChanges = 0;
        for (int step = 1; step <= 6; ++step) {
            int buttonBefore = button->draws;
            table->setContentOffset({ 0, step * 10.0 });
            // A row's title under the bar changes too: the bar hides that change and keeps its pixels.
            for (const auto& cell : table->visibleCells()) {
                auto& title = cell->textLabel();
                if (barArea.contains(title.convertRect(title.bounds(), nullptr))) {
                    title.setText("Under the bar " + std::to_string(step));
                    ++hiddenChanges;
                    break;
                }
            }
            driver.pumpUntilIdle();
            auto cost = paintFrame(std::string(kind.name) + ", scrolled by " + std::to_string(step * 10) + " points");
            // The strip of 10 points that came in above the bar, and the scroll indicator's column.
            double strip = 375 * 10 * scale * scale;
            double indicator = 8 * (618 - 0) * scale * scale;
            EXPECT_LE(double(cost.pixelsDrawn), strip + indicator)
                << kind.name << ", step " << step << ": drew more than the strip";
            EXPECT_GT(cost.pixelsDrawn, 0u) << kind.name << ", step " << step;
            EXPECT_EQ(button->draws, buttonBefore)
                << kind.name << ", step " << step << ": the bar over the list was drawn again";
        }
        EXPECT_GT(hiddenChanges, 0) << kind.name << ": no row's title lay under the bar";
        window->setHidden(true);
    }
}

// A fling ends on offsets of whole device pixels, so that each frame moves the list's pixels and
// draws only what came in; a list left on a fraction of a pixel draws all of itself.
TEST_F(FrameCost, AFlingMovesTheListsPixelsInEveryFrame)
{
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 375, 667));
    table->setDataSource(rows);
    driver.showInWindow(table);
    startPainting();
    double scale = painter->frame().scale();

    driver.drag({ 180, 560 }, { 180, 200 }, 0.12, 6);
    // The frame after the drag shows all the drag moved at once.
    paintFrame("the drag");
    double offset = table->contentOffset().y;
    int frames = 0;
    for (; frames < 300 && !isSettled(); ++frames) {
        driver.advance(ui::RunLoop::kFrameInterval);
        auto cost = paintFrame("the fling, frame " + std::to_string(frames));
        double moved = std::abs(table->contentOffset().y - offset);
        offset = table->contentOffset().y;
        // What came in, a pixel of rounding at each edge, and the scroll indicator's column.
        double allowed = 375 * (moved + 2) * scale * scale + 8 * 667 * scale * scale;
        EXPECT_LE(double(cost.pixelsDrawn), allowed) << "frame " << frames << " after moving " << moved << " points";
    }
    EXPECT_GT(frames, 10) << "the list decelerates over many frames";
}

// A view that only moved (an animated centre) asked to be redrawn in every frame, so its picture was
// drawn again each time instead of being put down at its new place.
TEST_F(FrameCost, AViewThatOnlyMovesIsDrawnOnceIntoItsPicture)
{
    auto screen = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
    screen->setBackgroundColor(ui::Color::white());
    auto card = std::make_shared<CountingView>(ui::Rect(20, 20, 200, 120));
    card->setBackgroundColor(ui::Color::fromRGBA8(255, 200, 0));
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 10, 180, 30));
    label->setText("Moving card");
    card->addSubview(label);
    screen->addSubview(card);
    driver.showInWindow(screen);
    startPainting();

    int before = card->draws;
    ui::Animator::animateWithDuration(0.4, [&] { card->setCenter({ 160, 420 }); });
    std::uint64_t picturesMade = 0;
    int frames = 0;
    for (; frames < 120 && !(frames > 0 && isSettled()); ++frames) {
        driver.advance(ui::RunLoop::kFrameInterval);
        picturesMade += paintFrame("the card moving, frame " + std::to_string(frames)).picturesMade;
    }
    EXPECT_GT(frames, 10) << "the move is animated";
    EXPECT_EQ(picturesMade, 1u) << "one picture of the card, put down at each place";
    EXPECT_LE(card->draws - before, 2) << "drawn into its picture, and once more where it stops";
}

// Setters that ask for a redraw did so when given the value they already held, so a screen that
// applies its state again woke the frame loop and drew the control again.
TEST_F(FrameCost, ASetterGivenTheValueItHoldsDrawsNothing)
{
    auto screen = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 10, 300, 30));
    label->setText("Groceries");
    auto segments = ui::SegmentedControl::withTitles({ "Expense", "Income" });
    segments->setFrame(ui::Rect(10, 50, 300, 32));
    segments->setSelectedSegmentIndex(0);
    auto field = std::make_shared<ui::TextField>(ui::Rect(10, 90, 300, 30));
    auto text = std::make_shared<ui::TextView>(ui::Rect(10, 130, 300, 60));
    auto button = std::make_shared<ui::Button>(ui::ButtonType::System, ui::Rect(10, 200, 300, 40));
    button->setTitle("Save", ui::ControlState::Normal);
    auto pages = std::make_shared<ui::PageControl>(ui::Rect(10, 250, 300, 20));
    pages->setNumberOfPages(3);
    auto toggle = std::make_shared<ui::Switch>(ui::Rect(10, 280, 0, 0));
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    spinner->setFrame(ui::Rect(10, 320, 20, 20));
    auto list = std::make_shared<ui::TableView>(ui::Rect(10, 350, 300, 200));
    // An image, held by the button and the image view before the cases give it to them again.
    auto dot = std::make_shared<gfx::Bitmap>(4, 4);
    dot->fill(gfx::Color::red());
    auto image = ui::Image::fromBitmap(dot);
    button->setTitleColor(ui::Color::blue(), ui::ControlState::Normal);
    button->setImage(image, ui::ControlState::Normal);
    button->setBackgroundImage(image, ui::ControlState::Normal);
    auto picture = std::make_shared<ui::ImageView>(image);
    picture->setFrame(ui::Rect(320, 10, 40, 40));
    picture->setHighlightedImage(image);
    label->setShadowColor(ui::Color::black());
    label->setHighlightedTextColor(ui::Color::red());
    field->setText("Lunch");
    text->setText("A note");
    for (const auto& view : std::vector<std::shared_ptr<ui::View>> {
             label, segments, field, text, button, pages, toggle, spinner, list, picture })
        screen->addSubview(view);
    driver.showInWindow(screen);
    startPainting();

    struct Case {
        const char* name;
        std::function<void()> apply;
    };
    const Case cases[] = {
        { "Label::setText", [&] { label->setText(label->text()); } },
        { "Label::setFont", [&] { label->setFont(label->font()); } },
        { "Label::setLineBreakMode", [&] { label->setLineBreakMode(label->lineBreakMode()); } },
        { "Label::setAdjustsFontSizeToFitWidth",
            [&] { label->setAdjustsFontSizeToFitWidth(label->adjustsFontSizeToFitWidth()); } },
        { "Label::setMinimumScaleFactor", [&] { label->setMinimumScaleFactor(label->minimumScaleFactor()); } },
        { "Label::setShadowColor", [&] { label->setShadowColor(label->shadowColor()); } },
        { "Label::setHighlightedTextColor", [&] { label->setHighlightedTextColor(label->highlightedTextColor()); } },
        { "Label::setTextColor", [&] { label->setTextColor(label->textColor()); } },
        { "Label::setHighlighted", [&] { label->setHighlighted(label->isHighlighted()); } },
        { "Label::setEnabled", [&] { label->setEnabled(label->isEnabled()); } },
        { "Label::setTextAlignment", [&] { label->setTextAlignment(label->textAlignment()); } },
        { "Label::setNumberOfLines", [&] { label->setNumberOfLines(label->numberOfLines()); } },
        { "Label::setShadowOffset", [&] { label->setShadowOffset(label->shadowOffset()); } },
        { "SegmentedControl::setSelectedSegmentIndex",
            [&] { segments->setSelectedSegmentIndex(segments->selectedSegmentIndex()); } },
        { "SegmentedControl::setTitle", [&] { segments->setTitle(segments->titleForSegmentAtIndex(1), 1); } },
        { "SegmentedControl::setEnabled", [&] { segments->setEnabled(true, 0); } },
        { "TextField::setTextColor", [&] { field->setTextColor(field->textColor()); } },
        { "TextField::setTextAlignment", [&] { field->setTextAlignment(field->textAlignment()); } },
        { "TextField::setPlaceholder", [&] { field->setPlaceholder(field->placeholder()); } },
        { "TextView::setTextColor", [&] { text->setTextColor(text->textColor()); } },
        { "TextView::setFont", [&] { text->setFont(text->font()); } },
        { "Button::setTitle", [&] { button->setTitle("Save", ui::ControlState::Normal); } },
        { "Button::setTitleColor", [&] { button->setTitleColor(ui::Color::blue(), ui::ControlState::Normal); } },
        { "Button::setImage", [&] { button->setImage(image, ui::ControlState::Normal); } },
        { "Button::setBackgroundImage", [&] { button->setBackgroundImage(image, ui::ControlState::Normal); } },
        { "ImageView::setImage", [&] { picture->setImage(image); } },
        { "ImageView::setHighlightedImage", [&] { picture->setHighlightedImage(image); } },
        { "TextField::setText", [&] { field->setText(field->text()); } },
        { "TextField::setFont", [&] { field->setFont(field->font()); } },
        { "TextField::setBorderStyle", [&] { field->setBorderStyle(field->borderStyle()); } },
        { "TextView::setText", [&] { text->setText(text->text()); } },
        { "Switch::setOn", [&] { toggle->setOn(toggle->isOn()); } },
        { "View::setBackgroundColor", [&] { label->setBackgroundColor(label->backgroundColor()); } },
        { "Layer::setCornerRadius", [&] { label->layer().setCornerRadius(label->layer().cornerRadius()); } },
        { "Layer::setBorderColor", [&] { label->layer().setBorderColor(label->layer().borderColor()); } },
        { "Layer::setShadowColor", [&] { label->layer().setShadowColor(label->layer().shadowColor()); } },
        { "Button::setContentEdgeInsets", [&] { button->setContentEdgeInsets(button->contentEdgeInsets()); } },
        { "PageControl::setCurrentPage", [&] { pages->setCurrentPage(pages->currentPage()); } },
        { "PageControl::setNumberOfPages", [&] { pages->setNumberOfPages(pages->numberOfPages()); } },
        { "Switch::setOnTintColor", [&] { toggle->setOnTintColor(toggle->onTintColor()); } },
        { "ActivityIndicatorView::setColor", [&] { spinner->setColor(spinner->color()); } },
        { "TableView::setSeparatorColor", [&] { list->setSeparatorColor(list->separatorColor()); } },
        { "View::setClipsToBounds", [&] { label->setClipsToBounds(label->clipsToBounds()); } },
        { "Layer::setBorderWidth", [&] { label->layer().setBorderWidth(label->layer().borderWidth()); } },
        { "Layer::setShadowOpacity", [&] { label->layer().setShadowOpacity(label->layer().shadowOpacity()); } },
    };
    for (const auto& c : cases) {
        c.apply();
        driver.pumpUntilIdle();
        EXPECT_FALSE(ui::RunLoop::main().hasDirtyWindows()) << c.name << " asked for a frame";
        auto cost = paintFrame(c.name);
        EXPECT_EQ(cost.viewsDrawn, 0u) << c.name << " drew views again";
        EXPECT_EQ(cost.pixelsDrawn, 0u) << c.name << " drew pixels again";
    }
}
