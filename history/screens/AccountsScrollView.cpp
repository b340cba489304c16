#include "history/screens/AccountsScrollView.h"

#include <cmath>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/ui/PageControl.h"

#include "history/screens/AccountBalanceView.h"
#include "history/screens/AccountsScrollViewDelegate.h"
#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "store/AccountManager.h"

std::shared_ptr<AccountsScrollView> AccountsScrollView::create(const ui::Rect& frame)
{
    auto strip = std::make_shared<AccountsScrollView>(frame);
    strip->setup();
    return strip;
}

AccountsScrollView::AccountsScrollView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void AccountsScrollView::setup()
{
    bgView_ = std::make_shared<ui::View>(bounds());
    addSubview(bgView_);
    accountBalScrollView_ = std::make_shared<ui::ScrollView>();
    accountBalScrollView_->setPagingEnabled(true);
    accountBalScrollView_->setShowsHorizontalScrollIndicator(false);
    accountBalScrollView_->setShowsVerticalScrollIndicator(false);
    accountBalScrollView_->setAccessibilityIdentifier("dashboard.cards");
    accountBalScrollView_->setDelegate(std::static_pointer_cast<AccountsScrollView>(shared_from_this()));
    bgView_->addSubview(accountBalScrollView_);
    pageCtrl_ = std::make_shared<ui::PageControl>();
    pageCtrl_->setUserInteractionEnabled(false);
    pageCtrl_->setHidesForSinglePage(true);
    bgView_->addSubview(pageCtrl_);
    canAnimateLabel_ = false;
    setColors();
    layoutSubviews();
}

void AccountsScrollView::layoutSubviews()
{
    if (!bgView_)
        return;
    bgView_->setFrame(bounds());
    const auto size = bounds().size;
    const ui::Rect pages { 0, 0, size.width, std::max(0.0, size.height - kPageControlHeight) };
    const bool resized = accountBalScrollView_->frame().size != pages.size;
    accountBalScrollView_->setFrame(pages);
    pageCtrl_->setFrame({ 0, pages.size.height, size.width, kPageControlHeight });
    if (resized && !accountViewList_.empty())
        setAccountBalances();
}

void AccountsScrollView::setColors()
{
    const auto accent = AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_;
    pageCtrl_->setCurrentPageIndicatorTintColor(accent);
    pageCtrl_->setPageIndicatorTintColor(accent.withAlpha(0.3));
}

void AccountsScrollView::initList(const std::vector<std::shared_ptr<AccountRecord>>& accounts)
{
    accountViewList_ = accounts;
    accountIdx_ = 0;
    pageCtrl_->setCurrentPage(0);
    // Only the last of several quick requests lays out.
    const int generation = ++layoutGeneration_;
    std::weak_ptr<AccountsScrollView> weak = std::static_pointer_cast<AccountsScrollView>(shared_from_this());
    base::Dispatch::main().async([weak, generation] {
        if (auto strip = weak.lock(); strip && strip->layoutGeneration_ == generation)
            strip->setAccountBalances();
    });
}

void AccountsScrollView::setAccountBalances()
{
    const auto frame = accountBalScrollView_->frame();
    const double width = frame.size.width;
    accountBalScrollView_->setContentSize({ width * double(accountViewList_.size()), frame.size.height });
    for (const auto& subview : std::vector(accountBalScrollView_->subviews()))
        if (dynamic_cast<AccountBalanceView*>(subview.get()))
            subview->removeFromSuperview();
    for (std::size_t i = 0; i < accountViewList_.size(); ++i) {
        const auto& account = accountViewList_[i];
        if (!account || account->isDeleted()) {
            base::log("DashboardHomeVc - setAccountBalances - Excpetion the account is gone");
            continue;
        }
        auto card = std::make_shared<AccountBalanceView>(ui::Rect { double(i) * width, 0, width, frame.size.height });
        card->setup();
        card->setTag(kCardTagBase + int(i));
        accountBalScrollView_->addSubview(card);
        card->setAccountBalance(account, false);
        if (selectedAccount_ && account->text("accountId") == selectedAccount_->text("accountId"))
            accountIdx_ = int(i);
    }
    pageCtrl_->setNumberOfPages(int(accountViewList_.size()));
    pageCtrl_->setCurrentPage(accountIdx_);
    changePage();
}

void AccountsScrollView::changePage()
{
    loadAccountBalance();
    accountBalScrollView_->setContentOffset(
        { accountBalScrollView_->frame().size.width * accountIdx_, accountBalScrollView_->contentOffset().y }, false);
}

void AccountsScrollView::loadAccountBalance()
{
    if (accountIdx_ < 0 || accountIdx_ >= int(accountViewList_.size()))
        return;
    const auto account = accountViewList_[std::size_t(accountIdx_)];
    if (!account || account->isDeleted())
        return;
    const bool isDefault = account->integer("isDefault") == 1;
    selectedAccount_ = account;
    auto self = shared_from_this();
    if (auto delegate = accountscrollViewDelegate_.lock())
        delegate->didAccountChanged(account);
    if (auto* shown = card(accountIdx_))
        shown->setAccountBalance(account, canAnimateLabel_);
    canAnimateLabel_ = false;
    // The flag is written only when the settled account is not the stored default already; it
    // then leaves every other account in the same save, made on a worker (a failure is logged)
    // once the card and its screen have read what they show: a read waits while a save holds the
    // store.
    if (!isDefault)
        AppCentral::instance().setDefaultAccount(account);
}

AccountBalanceView* AccountsScrollView::card(int index) const
{
    return dynamic_cast<AccountBalanceView*>(accountBalScrollView_->viewWithTag(kCardTagBase + index));
}

int AccountsScrollView::pageUnderOffset() const
{
    const double width = accountBalScrollView_->frame().size.width;
    if (width <= 0)
        return accountIdx_;
    return int(std::floor((accountBalScrollView_->contentOffset().x - width / 2) / width)) + 1;
}

void AccountsScrollView::scrollViewWillBeginDragging(ui::ScrollView&)
{
    isChangingPage_ = true;
}

void AccountsScrollView::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    if (&scrollView != accountBalScrollView_.get() || !isChangingPage_)
        return;
    // While the pages move only the indicator follows; the account changes once they settle.
    const int page = pageUnderOffset();
    if (page >= 0 && page < int(accountViewList_.size()))
        pageCtrl_->setCurrentPage(page);
}

void AccountsScrollView::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate)
{
    if (!willDecelerate)
        settle();
}

void AccountsScrollView::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    settle();
}

void AccountsScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView&)
{
    settle();
}

void AccountsScrollView::settle()
{
    isChangingPage_ = false;
    const int page = pageUnderOffset();
    if (page < 0 || page >= int(accountViewList_.size()) || page == accountIdx_)
        return;
    accountIdx_ = page;
    pageCtrl_->setCurrentPage(page);
    loadAccountBalance();
}
