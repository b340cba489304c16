#include "history/screens/AccountViewFactory.h"

#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr double kPagerTop = 80;
constexpr double kRoundButtonSize = 60; // the round income and expense buttons
constexpr double kLabelHeight = 20;
constexpr double kPageInset = 10; // a balance page's distance from its slot's edges

ui::Rect rect(double x, double y, double width, double height)
{
    return { { x, y }, { width, height } };
}

std::shared_ptr<ui::Button> roundButton(const char* imageName, double x, double y)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, rect(x, y, kRoundButtonSize, kRoundButtonSize));
    if (auto image = ui::Image::named(imageName))
        button->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    return button;
}

std::shared_ptr<ui::Label> framedCaption(const std::string& text, const ui::Rect& frame)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::named("Avenir-Book", 15));
    return label;
}

} // namespace

double AccountViewFactory::createScrollViewHt(const std::string& deviceType)
{
    if (deviceType == "iPhone 6")
        return 206;
    if (deviceType == "iPhone 6 Plus")
        return 232;
    if (deviceType == "iPhone X")
        return 224;
    if (deviceType == "iPad")
        return 233;
    return 194;
}

std::string AccountViewFactory::backgroundImageName(const std::string& deviceType)
{
    if (deviceType == "iPhone" || deviceType == "iPhone 5")
        return "AccountBackground-568h.png";
    if (deviceType == "iPhone 6")
        return "AccountBackground-667h.png";
    if (deviceType == "iPhone 6 Plus")
        return "AccountBackground-736h.png";
    if (deviceType == "iPhone X")
        return "AccountBackground-812h.png";
    if (deviceType == "iPad")
        return "AccountBackground-ipad.png";
    return {};
}

std::shared_ptr<ui::ScrollView> AccountViewFactory::createScrollView(const std::string& deviceType, double width) const
{
    auto scrollView = std::make_shared<ui::ScrollView>(rect(0, kPagerTop, width, createScrollViewHt(deviceType)));
    scrollView->setPagingEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    return scrollView;
}

std::shared_ptr<ui::Button> AccountViewFactory::createIncomeButton(double width, double y) const
{
    return roundButton("incomebtn.png", (width / 2 - kRoundButtonSize) / 2, y);
}

std::shared_ptr<ui::Button> AccountViewFactory::createExpenseButton(double width, double y) const
{
    return roundButton("expensebtn.png", width / 2 + (width / 2 - kRoundButtonSize) / 2, y);
}

std::shared_ptr<ui::Label> AccountViewFactory::createIncomeLabel(double width, double y) const
{
    return framedCaption(base::L("Income"), rect(0, y + kRoundButtonSize + 5, width / 2, kLabelHeight));
}

std::shared_ptr<ui::Label> AccountViewFactory::createExpenseLabel(double width, double y) const
{
    return framedCaption(base::L("Expense"), rect(width / 2, y + kRoundButtonSize + 5, width / 2, kLabelHeight));
}

std::shared_ptr<ui::PageControl> AccountViewFactory::createPageControl(
    const std::string& deviceType, double width) const
{
    return std::make_shared<ui::PageControl>(
        rect(0, kPagerTop + createScrollViewHt(deviceType) + 10, width, kLabelHeight));
}

std::shared_ptr<ui::ImageView> AccountViewFactory::createBackgroundImage(
    const std::string& deviceType, ui::Size screen) const
{
    auto view = std::make_shared<ui::ImageView>(rect(0, 0, screen.width, screen.height));
    const auto name = backgroundImageName(deviceType);
    if (!name.empty())
        view->setImage(ui::Image::named(name));
    return view;
}

std::shared_ptr<ui::View> AccountViewFactory::createBalanceView(int page, double width, double height) const
{
    return std::make_shared<ui::View>(rect(width * page + kPageInset, 0, width - 2 * kPageInset, height));
}

std::shared_ptr<ui::Label> AccountViewFactory::createBalanceLabel(double width) const
{
    auto label = framedCaption(base::L("Account Balance"), rect(0, 5, width, 40));
    label->setFont(ui::Font::named("Avenir-Light", 22));
    return label;
}

std::shared_ptr<ui::CountingLabel> AccountViewFactory::createCountingLabel(double width, double height) const
{
    auto label = std::make_shared<ui::CountingLabel>(rect(20, 40, width - 40, height - 40));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setFont(ui::Font::named("HelveticaNeue-Thin", 50));
    return label;
}

std::shared_ptr<ui::Label> AccountViewFactory::createChangeLabel(double width, double height) const
{
    auto label = std::make_shared<ui::Label>(rect(0, kPagerTop / 2, width, height));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setFont(ui::Font::named("HelveticaNeue-Light", 120));
    label->setHidden(true);
    return label;
}
