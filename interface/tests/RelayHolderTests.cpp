#include <memory>

#include <gtest/gtest.h>

#include "platform/ui/View.h"

#include "interface/RelayHolder.h"

namespace {

// A relay lives exactly as long as the view it is kept with, and the holder that keeps it is
// neither seen nor touched: a tap on the popup reaches the popup, not the holder.
TEST(RelayHolder, KeepsTheRelayForTheViewsLifeOutOfSightAndOutOfReach)
{
    auto relay = std::make_shared<int>(7);
    std::weak_ptr<int> watched = relay;
    auto popup = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { 200, 100 } });
    RelayHolder::keepWith(*popup, std::move(relay));
    EXPECT_FALSE(watched.expired()) << "nothing else holds the relay";

    ASSERT_EQ(popup->subviews().size(), 1u);
    const auto& holder = popup->subviews().front();
    EXPECT_TRUE(holder->isHidden());
    EXPECT_FALSE(holder->isUserInteractionEnabled());
    holder->setFrame(popup->bounds()); // even where it covers the popup
    EXPECT_EQ(popup->hitTest({ 10, 10 }), popup.get());

    popup.reset();
    EXPECT_TRUE(watched.expired()) << "the relay goes with the view";
}

} // namespace
