#include <gtest/gtest.h>

#include "platform/ui/Label.h"

#include "ControlTestSupport.h"
#include "UiTestSupport.h"

namespace labeltests {

using namespace ui;
using namespace ui::testing;

TEST(Label, SizeFollowsLinesAndWrapping)
{
    auto label = std::make_shared<Label>();
    label->setText("Groceries and household things for the week");
    Size oneLine = label->sizeThatFits({ 0, 0 });
    label->setNumberOfLines(0);
    Size wrapped = label->sizeThatFits({ 120, 0 });
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(wrapped.height, oneLine.height * 2.5) << "a long text wraps onto several lines";
    label->setNumberOfLines(2);
    Size twoLines = label->sizeThatFits({ 120, 0 });
    EXPECT_LT(twoLines.height, oneLine.height * 2.5);
    EXPECT_GT(twoLines.height, oneLine.height * 1.5);
}

TEST(Label, ShrinksToFitWidthOnlyWhenAllowed)
{
    auto label = std::make_shared<Label>(Rect(0, 0, 60, 30));
    label->setText("1,234,567.89");
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.3);
    auto metrics = gfx::measureText(label->text(), label->textStyle(), label->bounds().size);
    EXPECT_LT(metrics.fontScale, 1.0);
    EXPECT_FALSE(metrics.isTruncated);
    label->setAdjustsFontSizeToFitWidth(false);
    metrics = gfx::measureText(label->text(), label->textStyle(), label->bounds().size);
    EXPECT_EQ(metrics.fontScale, 1.0);
    EXPECT_TRUE(metrics.isTruncated) << "without shrinking the tail is cut";
}

TEST(Label, DrawsInTheColourOfItsState)
{
    const Color red = Color::red();
    const Color blue = Color::blue();
    auto label = std::make_shared<Label>(Rect(0, 0, 120, 40));
    label->setText("MMMM");
    label->setFont(Font::boldSystemFontOfSize(24));
    label->setTextColor(red);
    label->setHighlightedTextColor(blue);
    EXPECT_GT(countPixels(renderView(*label), red), 20);
    EXPECT_EQ(countPixels(renderView(*label), blue), 0);
    label->setHighlighted(true);
    EXPECT_GT(countPixels(renderView(*label), blue), 20);
    EXPECT_EQ(countPixels(renderView(*label), red), 0);
}

TEST(Label, AttributedRunsKeepTheirColoursAndJoinTheirText)
{
    auto label = std::make_shared<Label>(Rect(0, 0, 200, 40));
    label->setFont(Font::boldSystemFontOfSize(22));
    label->setAttributedText(
        { { "MM", std::nullopt, Color::red() }, { "MM", Font::systemFontOfSize(12), Color::blue() } });
    EXPECT_EQ(label->text(), "MMMM");
    EXPECT_EQ(label->accessibilityLabel(), "MMMM");
    auto bitmap = renderView(*label);
    EXPECT_GT(countPixels(bitmap, Color::red()), 20);
    EXPECT_GT(countPixels(bitmap, Color::blue()), 5);
    Size size = label->sizeThatFits({});
    auto big = gfx::measureText("MM", { Font::boldSystemFontOfSize(22).description() }, { 1e6, 1e6 }).size;
    EXPECT_GT(size.width, big.width) << "the second run adds its width";
    label->setText("plain");
    EXPECT_TRUE(label->attributedText().empty());
}

} // namespace labeltests
