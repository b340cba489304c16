#include "history/screens/HomeScreenLayoutContainer.h"

#include "platform/ui/Image.h"

#include "history/screens/HomeScreenLayout.h"
#include "interface/AppCentral.h"

namespace {

constexpr double kAddButtonWidth = 200;
constexpr double kTitleHeight = 40; // the "Account Balance" line at the top of a page
constexpr double kAmountInset = 20;

ui::Rect makeRect(double x, double y, double width, double height)
{
    return { { x, y }, { width, height } };
}

} // namespace

HomeScreenLayoutContainer::HomeScreenLayoutContainer()
    : homeScreenLayout_(std::make_shared<HomeScreenLayout>())
    , accountImg_(homeScreenLayout_->getAccountImage())
    , width_(AppCentral::instance().appScreenWidth())
{
}

ui::Size HomeScreenLayoutContainer::imageSize() const
{
    return accountImg_ ? accountImg_->size() : ui::Size {};
}

ui::Rect HomeScreenLayoutContainer::scrollViewFrame() const
{
    return makeRect(0, homeScreenLayout_->getAccountTopMargin(), width_, imageSize().height);
}

ui::Rect HomeScreenLayoutContainer::accBalImageViewFrame(int page) const
{
    const auto image = imageSize();
    return makeRect(width_ * page + homeScreenLayout_->getAccountLeftMargin(), 0, image.width, image.height);
}

ui::Rect HomeScreenLayoutContainer::accBalLblFrame(double width) const
{
    return makeRect(0, 5, width, kTitleHeight);
}

ui::Rect HomeScreenLayoutContainer::amountLblFrame(double width) const
{
    return makeRect(kAmountInset, kTitleHeight, width - 2 * kAmountInset, imageSize().height - kTitleHeight);
}

ui::Rect HomeScreenLayoutContainer::accBalAnimatorFrame() const
{
    const auto image = imageSize();
    return makeRect(homeScreenLayout_->getAccountLeftMargin(), homeScreenLayout_->getAccountTopMargin() / 2,
        image.width, image.height);
}

ui::Rect HomeScreenLayoutContainer::pageCtrlFrame() const
{
    // As wide as the screen, so that the dots show centred under the pages.
    return makeRect(0, imageSize().height + homeScreenLayout_->getAccountTopMargin() + 10, width_, 20);
}

ui::Rect HomeScreenLayoutContainer::incomeExpenseBtnFrame() const
{
    return makeRect((width_ - kAddButtonWidth) / 2, homeScreenLayout_->getIncomeY(), kAddButtonWidth,
        homeScreenLayout_->getButtonHeight());
}

ui::Rect HomeScreenLayoutContainer::incomeExpenseLabelFrame(double y) const
{
    return makeRect(0, y - 70, width_, 60);
}

ui::Rect HomeScreenLayoutContainer::incomeBtnFrame() const
{
    return makeRect(homeScreenLayout_->getIncomeX(), homeScreenLayout_->getIncomeY(), width_ / 2,
        homeScreenLayout_->getButtonHeight());
}

ui::Rect HomeScreenLayoutContainer::expenseBtnFrame() const
{
    return makeRect(homeScreenLayout_->getExpenseX(), homeScreenLayout_->getExpenseY(), width_ / 2,
        homeScreenLayout_->getButtonHeight());
}

ui::Rect HomeScreenLayoutContainer::incBtnLblFrame(double y) const
{
    return makeRect(0, y - 50, width_ / 2, 20);
}

ui::Rect HomeScreenLayoutContainer::expBtnLblFrame(double y) const
{
    return makeRect(width_ / 2, y - 50, width_ / 2, 20);
}
