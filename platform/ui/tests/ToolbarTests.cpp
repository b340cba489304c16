#include <gtest/gtest.h>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Toolbar.h"

#include "UiTestSupport.h"

namespace toolbartests {

using namespace ui;
using namespace ui::testing;

TEST(Toolbar, FlexibleSpacesShareTheRestAndItemsRunTheirActions)
{
    auto window = showWindow();
    auto toolbar = std::make_shared<Toolbar>(Rect(0, 100, 320, 44));
    int done = 0;
    auto doneItem = BarButtonItem::withTitle("Done", BarButtonItemStyle::Done, [&](BarButtonItem&) { ++done; });
    doneItem->setTitleTextAttributes({ Color::red(), Font::named("Avenir-Medium", 20) });
    auto fixed = BarButtonItem::fixedSpace(30);
    auto left = BarButtonItem::flexibleSpace();
    auto middle = BarButtonItem::withTitle("Clear", BarButtonItemStyle::Plain, {});
    auto right = BarButtonItem::flexibleSpace();
    toolbar->setItems({ fixed, left, middle, right, doneItem });
    window->addSubview(toolbar);
    toolbar->layoutIfNeeded();

    double doneWidth = doneItem->sizeThatFits({ 0, 44 }).width;
    double middleWidth = middle->sizeThatFits({ 0, 44 }).width;
    EXPECT_DOUBLE_EQ(fixed->frame().x(), 8);
    EXPECT_DOUBLE_EQ(fixed->frame().width(), 30);
    EXPECT_NEAR(doneItem->frame().maxX(), 312, 1e-9) << "the last item ends at the right margin";
    EXPECT_NEAR(left->frame().width(), right->frame().width(), 1e-9);
    EXPECT_NEAR(left->frame().width(), (320 - 16 - 30 - doneWidth - middleWidth) / 2, 1e-9);

    tapAt(doneItem->convertPoint(doneItem->bounds().center(), nullptr));
    EXPECT_EQ(done, 1);
    tapAt(left->convertPoint(left->bounds().center(), nullptr));
    EXPECT_EQ(done, 1) << "spaces take no taps";
}

TEST(ActivityIndicatorView, HiddenWhileStoppedAndSpinsWhileAnimating)
{
    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(spinner->bounds().size, (Size { 37, 37 }));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_TRUE(spinner->layer().hasEndlessAnimations());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_FALSE(spinner->layer().hasAnimations());
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}

} // namespace toolbartests
