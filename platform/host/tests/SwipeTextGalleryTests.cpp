#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/SwipeActionTableViewCell.h"
#include "platform/ui/SwipeTriggerTableViewCell.h"
#include "platform/ui/TextView.h"

namespace {

// The view a list shows under a swiped row: a title of two lines, white on the strip's colour.
std::shared_ptr<ui::View> swipeView(const std::string& title)
{
    auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 150, 80));
    auto label = std::make_shared<ui::Label>(ui::Rect(5, 10, 140, 60));
    label->setText(title);
    label->setTextColor(ui::Color::white().withAlpha(0.95));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(2);
    label->setLineBreakMode(ui::LineBreakMode::WordWrapping);
    label->setFont(ui::Font::systemFontOfSize(15));
    view->addSubview(label);
    return view;
}

std::shared_ptr<ui::SwipeTriggerTableViewCell> triggerCell(const std::string& text, double y)
{
    auto cell = std::make_shared<ui::SwipeTriggerTableViewCell>();
    cell->setFrame(ui::Rect(0, y, 375, 80));
    cell->textLabel().setText(text);
    cell->setSwipeGestureWithView(swipeView("Delete"), ui::Color::fromRGBA8(255, 0, 0),
        ui::SwipeTriggerMode::SlidesBack, { ui::SwipeTriggerDirection::Left, ui::SwipeTrigger::First }, {});
    cell->setSwipeGestureWithView(swipeView("Set As\nDefault"), ui::Color::fromRGBA8(255, 83, 34),
        ui::SwipeTriggerMode::SlidesBack, { ui::SwipeTriggerDirection::Right, ui::SwipeTrigger::First }, {});
    return cell;
}

} // namespace

// Renders the swipe cells, the text view and the counting label in their states to one picture.
TEST(SwipeTextGallery, RendersTheControlsInTheirStates)
{
    host::Driver driver;
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(ui::Color::fromRGBA8(239, 239, 244));

    auto left = triggerCell("Lunch with Sam", 20);
    auto right = triggerCell("Groceries", 105);
    auto early = triggerCell("Bus ticket", 190);
    auto actions = std::make_shared<ui::SwipeActionTableViewCell>();
    actions->setFrame(ui::Rect(0, 275, 375, 60));
    actions->textLabel().setText("Rent");
    actions->setRightButtons(
        { { "Delete", ui::Color::fromRGBA8(255, 59, 48), {} }, { "Edit", ui::Color::fromRGBA8(142, 142, 147), {} } });

    auto textView = std::make_shared<ui::TextView>(ui::Rect(20, 350, 335, 110));
    textView->setFont(ui::Font::systemFontOfSize(16));
    textView->layer().setBorderWidth(1);
    textView->layer().setBorderColor(ui::Color::fromRGBA8(200, 200, 200));
    textView->layer().setCornerRadius(5);
    textView->setText("Dinner for four at the harbour, paid by card; the tip was in cash.\nSplit later.");

    auto counting = std::make_shared<ui::CountingLabel>(ui::Rect(20, 475, 335, 60));
    counting->setFont(ui::Font::systemFontOfSize(44, gfx::FontWeight::Light));
    counting->setTextAlignment(ui::TextAlignment::Center);
    ASSERT_TRUE(counting->setFormat("%0.2f"));
    auto finished = std::make_shared<ui::CountingLabel>(ui::Rect(20, 540, 335, 60));
    finished->setFont(ui::Font::systemFontOfSize(44, gfx::FontWeight::Light));
    finished->setTextAlignment(ui::TextAlignment::Center);
    finished->setTextColor(ui::Color::fromHex("6e6e6e").value_or(ui::Color::gray()));
    ASSERT_TRUE(finished->setFormat("%0.2f"));

    for (auto view :
        std::initializer_list<std::shared_ptr<ui::View>> { left, right, early, actions, textView, counting, finished })
        root->addSubview(view);
    driver.showInWindow(root);

    left->setContentOffsetX(-190);
    right->setContentOffsetX(200);
    early->setContentOffsetX(-60);
    actions->showSwipe(ui::SwipeActionSide::Right, false);
    textView->becomeFirstResponder();
    textView->setSelectedRange({ 10, 8 }); // " four at"
    finished->countFrom(0, -42.5, 0);
    ui::Animator::setInstant(false);
    counting->setMethod(ui::AnimationCurve::Linear);
    counting->countFrom(1000, 2000, 1.0);
    driver.advance(0.25);
    driver.pumpUntilIdle();

    EXPECT_TRUE(textView->isFirstResponder());
    EXPECT_EQ(textView->selectedRange(), (ui::TextRange { 10, 8 }));
    EXPECT_TRUE(counting->isCounting());
    EXPECT_NE(counting->text(), "1000.00");
    EXPECT_NE(counting->text(), "2000.00");
    EXPECT_EQ(finished->text(), "-42.50");
    gfx::Bitmap picture = driver.renderView(*root);
    EXPECT_EQ(picture.colorAt({ 370, 25 }).hexString(), "#FF0000");
    EXPECT_EQ(picture.colorAt({ 5, 110 }).hexString(), "#FF5322");
    EXPECT_EQ(picture.colorAt({ 370, 195 }).hexString(), "#E3E3E3");
    ASSERT_TRUE(driver.snapshot(*root, "swipe_text_gallery.png").ok());
    ui::Animator::setInstant(true);
}
