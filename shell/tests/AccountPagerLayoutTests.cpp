#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include "history/screens/AccountViewFactory.h"
#include "history/screens/HomeScreenLayout.h"
#include "history/screens/HomeScreenLayoutContainer.h"
#include "history/screens/LayoutCalculator.h"
#include "history/screens/LayoutFactory.h"
#include "history/screens/iPadLayoutCalculator.h"
#include "history/screens/iPhoneLayoutCalculator.h"
#include "interface/AppCentral.h"

namespace {

ui::Rect rect(double x, double y, double width, double height)
{
    return { { x, y }, { width, height } };
}

void useScreen(const char* device, float width)
{
    ui::Screen::main().setDevice(*ui::Screen::deviceNamed(device));
    AppCentral::instance().reset();
    AppCentral::instance().setAppScreenWidth(width);
}

} // namespace

TEST(AccountPagerLayout, PageImageFollowsTheScreenWidth)
{
    struct Case {
        float width;
        const char* image; // nullptr: no image
        double imageWidth;
    };
    const Case cases[] = {
        { 306, nullptr, 0 },
        { 320, "AccountImage-306.png", 306 },
        { 355, nullptr, 0 },
        { 375, "AccountImage-355.png", 355 },
        { 394, nullptr, 0 },
        { 414, "AccountImage-394.png", 394 },
        { 480, "AccountImage-480.png", 480 },
        { 768, "AccountImage-480.png", 480 },
    };
    for (const auto& c : cases) {
        useScreen("iPhone 6", c.width);
        HomeScreenLayout layout;
        const auto image = layout.getAccountImage();
        ASSERT_EQ(bool(image), c.image != nullptr) << "W " << c.width;
        if (image) {
            EXPECT_EQ(image->size(), ui::Image::named(c.image)->size()) << "W " << c.width;
            EXPECT_EQ(image->size().width, c.imageWidth) << "W " << c.width;
        }
        EXPECT_FLOAT_EQ(layout.getAccountLeftMargin(), (c.width - float(c.imageWidth)) / 2) << "W " << c.width;
        EXPECT_FLOAT_EQ(layout.getAccountTopMargin(), 80);
        EXPECT_FLOAT_EQ(layout.getButtonHeight(), 200);
        EXPECT_FLOAT_EQ(layout.getIncomeX(), 0);
        EXPECT_FLOAT_EQ(layout.getExpenseX(), c.width / 2);
    }
}

TEST(AccountPagerLayout, PhoneDrawsTheImageAsTemplateAndTabletAsItIs)
{
    useScreen("iPhone 6", 375);
    EXPECT_EQ(iPhoneLayoutCalculator().getLayoutData().account_image_->renderingMode(),
        ui::ImageRenderingMode::AlwaysTemplate);
    EXPECT_NE(
        iPadLayoutCalculator().getLayoutData().account_image_->renderingMode(), ui::ImageRenderingMode::AlwaysTemplate);
    EXPECT_TRUE(dynamic_cast<iPhoneLayoutCalculator*>(LayoutFactory::createObject().get()));

    useScreen("iPad", 768);
    EXPECT_TRUE(dynamic_cast<iPadLayoutCalculator*>(LayoutFactory::createObject().get()));
}

TEST(AccountPagerLayout, ButtonRowSitsAboveTheBottomOnPhonesAndInTheRoomBelowThePagesOnTablets)
{
    struct Case {
        const char* device;
        float width;
        float expectedY;
    };
    const auto ipadHeight = float(ui::Screen::deviceNamed("iPad")->size.height);
    const auto ipadInset = float(ui::Screen::deviceNamed("iPad")->safeAreaInsets.bottom);
    const auto xInset = float(ui::Screen::deviceNamed("iPhone X")->safeAreaInsets.bottom);
    const Case cases[] = {
        { "iPhone 6", 375, 397 }, // 667 − 200 − 0 − 70
        { "iPhone 5", 320, 568 - 200 - 70 },
        { "iPhone X", 375, 812 - 200 - xInset - 70 },
        // The 480-wide image is 233 high: (233 + 80 − 50) + (H − 313 − 200) / 2 − B.
        { "iPad", 768, (233 + 80 - 50) + (ipadHeight - 313 - 200) / 2 - ipadInset },
    };
    for (const auto& c : cases) {
        useScreen(c.device, c.width);
        HomeScreenLayout layout;
        EXPECT_FLOAT_EQ(layout.getIncomeY(), c.expectedY) << c.device;
        EXPECT_FLOAT_EQ(layout.getExpenseY(), c.expectedY) << c.device;
    }
}

TEST(AccountPagerLayout, ContainerFramesOnAnIPhone6)
{
    useScreen("iPhone 6", 375);
    HomeScreenLayoutContainer frames; // image 355 × 206, L 10, T 80
    ASSERT_TRUE(frames.accBalImage());
    EXPECT_EQ(frames.scrollViewFrame(), rect(0, 80, 375, 206));
    EXPECT_EQ(frames.accBalImageViewFrame(0), rect(10, 0, 355, 206));
    EXPECT_EQ(frames.accBalImageViewFrame(2), rect(760, 0, 355, 206));
    EXPECT_EQ(frames.accBalLblFrame(355), rect(0, 5, 355, 40));
    EXPECT_EQ(frames.amountLblFrame(355), rect(20, 40, 315, 166));
    EXPECT_EQ(frames.accBalAnimatorFrame(), rect(10, 40, 355, 206));
    EXPECT_EQ(frames.pageCtrlFrame(), rect(0, 296, 375, 20));
    EXPECT_EQ(frames.incomeExpenseBtnFrame(), rect(87.5, 397, 200, 200));
    EXPECT_EQ(frames.incomeExpenseLabelFrame(597), rect(0, 527, 375, 60));
    EXPECT_EQ(frames.incomeBtnFrame(), rect(0, 397, 187.5, 200));
    EXPECT_EQ(frames.expenseBtnFrame(), rect(187.5, 397, 187.5, 200));
    EXPECT_EQ(frames.incBtnLblFrame(397), rect(0, 347, 187.5, 20));
    EXPECT_EQ(frames.expBtnLblFrame(397), rect(187.5, 347, 187.5, 20));
}

TEST(AccountPagerLayout, FactoryHeightsAndBackdropsByDeviceClass)
{
    struct Case {
        const char* device;
        double height;
        const char* background;
    };
    const Case cases[] = {
        { "iPhone", 194, "AccountBackground-568h.png" },
        { "iPhone 5", 194, "AccountBackground-568h.png" },
        { "iPhone 6", 206, "AccountBackground-667h.png" },
        { "iPhone 6 Plus", 232, "AccountBackground-736h.png" },
        { "iPhone X", 224, "AccountBackground-812h.png" },
        { "iPad", 233, "AccountBackground-ipad.png" },
        { "Unknown", 194, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountViewFactory::createScrollViewHt(c.device), c.height) << c.device;
        EXPECT_EQ(AccountViewFactory::backgroundImageName(c.device), c.background) << c.device;
        if (*c.background) {
            EXPECT_TRUE(ui::Image::named(c.background)) << c.background;
        }
    }
    EXPECT_TRUE(ui::Image::named("incomebtn.png"));
    EXPECT_TRUE(ui::Image::named("expensebtn.png"));
}
