#include <string>

#include <gtest/gtest.h>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"

#include "accounts/screens/NewAccountFactory.h"
#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"

namespace {

std::string text(const ui::Rect& r)
{
    const auto number = [](double value) {
        auto s = std::to_string(value);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    };
    return number(r.origin.x) + "," + number(r.origin.y) + " " + number(r.size.width) + "x" + number(r.size.height);
}

// Each builder's frame on the device classes it names, and on one it does not ("iPhone X").
TEST(NewAccountFactory, FramesFollowTheDeviceClass)
{
    struct Case {
        const char* device;
        float width;
        const char* segment;
        const char* segmentLabel;
        const char* amountBackground;
        const char* link;
    };
    const Case cases[] = {
        { "iPhone 5", 320, "15,10 90x30", "120,20 200x20", "0,50 320x120", "0,150 320x50" },
        { "iPhone 6", 375, "15,20 90x30", "145,27 200x20", "0,100 375x120", "0,180 375x50" },
        { "iPhone 6 Plus", 414, "15,40 90x30", "165,50 200x20", "0,80 414x120", "0,200 414x50" },
        { "iPad", 768, "64,40 90x30", "160,46 200x20", "64,105 641x120", "0,200 768x50" },
        { "iPhone X", 375, "15,40 90x35", "120,25 200x20", "0,50 375x120", "0,150 375x50" },
    };
    for (const auto& c : cases) {
        ui::Screen::main().setDevice(*ui::Screen::deviceNamed(c.device));
        DeviceInfo::resetForTesting();
        ASSERT_EQ(DeviceInfo::getDeviceType(), c.device);
        AppCentral::instance().setAppScreenWidth(c.width);
        NewAccountFactory factory;
        auto segment = factory.createSegmentCtrlForInitialBalView();
        EXPECT_EQ(text(segment->frame()), c.segment) << c.device;
        EXPECT_EQ(segment->numberOfSegments(), 2) << c.device;
        EXPECT_EQ(text(factory.createSegmentLblForInitialBalView()->frame()), c.segmentLabel) << c.device;
        EXPECT_EQ(text(factory.createAmountBgViewForInitialBalView()->frame()), c.amountBackground) << c.device;
        EXPECT_EQ(text(factory.createInitialBalanceLinkNewAccountView()->frame()), c.link) << c.device;
        EXPECT_EQ(text(factory.createRenameTextFieldForAccountRename()->frame()),
            "15,35 " + std::to_string(int(c.width) - 30) + "x120")
            << c.device;
    }
}

} // namespace
