#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "ControlTestSupport.h"
#include "UiTestSupport.h"

namespace buttontests {

using namespace ui;
using namespace ui::testing;

namespace {

    std::shared_ptr<Image> solidImage(Size size, Color color)
    {
        auto bitmap = std::make_shared<gfx::Bitmap>(gfx::Bitmap::withPointSize(size, 1));
        bitmap->fill(color);
        return Image::fromBitmap(bitmap);
    }

} // namespace

TEST(Button, StateValuesFallBackToNormal)
{
    auto button = Button::buttonWithType(ButtonType::Custom);
    button->setTitle("Save");
    button->setTitle("Saving", ControlState::Highlighted);
    button->setTitle("Chosen", ControlState::Selected);
    button->setTitleColor(Color::gray());
    button->setTitleColor(Color::red(), ControlState::Disabled);

    struct Case {
        ControlState state;
        const char* title;
        Color color;
    };
    const Case cases[] = {
        { ControlState::Normal, "Save", Color::gray() },
        { ControlState::Highlighted, "Saving", Color::gray() },
        { ControlState::Selected, "Chosen", Color::gray() },
        // Nothing for selected+highlighted: selected is the nearer fallback than normal.
        { ControlState::Selected | ControlState::Highlighted, "Chosen", Color::gray() },
        { ControlState::Disabled, "Save", Color::red() },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(button->titleForState(c.state).value_or("-"), c.title) << unsigned(c.state);
        EXPECT_EQ(button->titleColorForState(c.state), c.color) << unsigned(c.state);
    }

    // The subviews follow the live state.
    button->setHighlighted(true);
    EXPECT_EQ(button->titleLabel().text(), "Saving");
    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(button->titleLabel().text(), "Save");
    EXPECT_EQ(button->titleLabel().textColor(), Color::red());
}

TEST(Button, SizedToContentAndInsets)
{
    auto image = solidImage({ 24, 18 }, Color::blue());
    auto imageOnly = Button::buttonWithType(ButtonType::Custom);
    imageOnly->setImage(image);
    imageOnly->sizeToFit();
    EXPECT_EQ(imageOnly->bounds().size, (Size { 24, 18 }));

    auto both = Button::buttonWithType(ButtonType::System);
    both->setImage(image);
    both->setTitle("Back");
    both->setContentEdgeInsets({ 4, 10, 6, 8 });
    Size titleSize = both->titleLabel().sizeThatFits({});
    Size fit = both->sizeThatFits({});
    EXPECT_DOUBLE_EQ(fit.width, 24 + titleSize.width + 18);
    EXPECT_DOUBLE_EQ(fit.height, std::max(18.0, titleSize.height) + 10);

    // Laid out in a wider frame: image left of the title, the pair centred, insets shifting each.
    both->setFrame(Rect(0, 0, 200, 44));
    both->setImageEdgeInsets({ 0, -6, 0, 6 });
    both->layoutIfNeeded();
    Rect imageFrame = both->imageView().frame();
    Rect titleFrame = both->titleLabel().frame();
    double blockLeft = 10 + (200 - 18 - (24 + titleSize.width)) / 2;
    EXPECT_NEAR(imageFrame.x(), blockLeft - 12, 0.01);
    EXPECT_NEAR(titleFrame.x(), blockLeft + 24, 0.01);
    EXPECT_NEAR(titleFrame.midY(), 4 + (44 - 10) / 2.0, 0.01);
}

TEST(Button, TapSendsTouchUpInsideAndDrawsPerStateBackground)
{
    auto window = showWindow();
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect(20, 20, 100, 40));
    button->setBackgroundImage(solidImage({ 1, 1 }, Color::green()));
    button->setBackgroundImage(solidImage({ 1, 1 }, Color::red()), ControlState::Highlighted);
    window->addSubview(button);
    int taps = 0;
    button->addAction([&](Control&) { ++taps; }, ControlEvents::TouchUpInside);

    EXPECT_GT(countPixels(renderView(*button), Color::green()), 3000);
    touchAt(TouchPhase::Began, { 60, 40 });
    EXPECT_GT(countPixels(renderView(*button), Color::red()), 3000) << "pressed shows the highlighted background";
    touchAt(TouchPhase::Ended, { 60, 40 });
    EXPECT_EQ(taps, 1);
    EXPECT_GT(countPixels(renderView(*button), Color::green()), 3000);

    button->setEnabled(false);
    tapAt({ 60, 40 });
    EXPECT_EQ(taps, 1) << "a disabled button takes no taps";
}

TEST(Button, PressedCustomImageDarkensUnlessItHasItsOwn)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 40, 40));
    button->setImage(solidImage({ 40, 40 }, Color::white()));
    button->layoutIfNeeded();
    EXPECT_GT(countPixels(renderView(*button), Color::white()), 1500);
    button->setHighlighted(true);
    EXPECT_EQ(countPixels(renderView(*button), Color::white()), 0) << "darkened while pressed";
    button->setAdjustsImageWhenHighlighted(false);
    EXPECT_GT(countPixels(renderView(*button), Color::white()), 1500);
    button->setAdjustsImageWhenHighlighted(true);
    button->setImage(solidImage({ 40, 40 }, Color::blue()), ControlState::Highlighted);
    EXPECT_GT(countPixels(renderView(*button), Color::blue()), 1500) << "its own highlighted image, as it is";
}

} // namespace buttontests
