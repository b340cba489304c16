#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include "store/PurseAppModel.h"

namespace ui {
class PageControl;
}
class AccountBalanceView;
class AccountsScrollViewDelegate;

// The dashboard's strip of balance cards, one page per account in the user's order, with a page
// indicator. While the user drags, only the indicator follows; once the pages settle (or after a
// layout) the account on the page is shown on its card, becomes the app's default account when it
// is not that already, and is reported to the delegate. Main thread; made with create().
class AccountsScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr int kCardTagBase = 1000;
    static constexpr double kPageControlHeight = 20;

    static std::shared_ptr<AccountsScrollView> create(const ui::Rect& frame);

    // The account whose card the next initList shows first.
    void setSelectedAccount(const std::shared_ptr<AccountRecord>& account) { selectedAccount_ = account; }
    // Replaces the accounts, goes back to page 0 and lays out the cards on the main queue.
    void initList(const std::vector<std::shared_ptr<AccountRecord>>& accounts);
    void setCanAnimateLabel_(bool animate) { canAnimateLabel_ = animate; }
    void setAccountscrollViewDelegate_(std::weak_ptr<AccountsScrollViewDelegate> delegate)
    {
        accountscrollViewDelegate_ = std::move(delegate);
    }

    void setAccountBalances();
    void changePage();
    // Shows and reports the account of the current page; moves the default flag when needed.
    void loadAccountBalance();
    // Recolours the indicator and rebuilds the cards in the current theme.
    void setColors();

    // The card of page `index`, or nothing.
    AccountBalanceView* card(int index) const;

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

    explicit AccountsScrollView(const ui::Rect& frame);

    const std::shared_ptr<ui::ScrollView>& accountBalScrollView() const { return accountBalScrollView_; }
    int accountIdx() const { return accountIdx_; }
    const std::vector<std::shared_ptr<AccountRecord>>& accountViewList() const { return accountViewList_; }
    const std::shared_ptr<ui::PageControl>& pageCtrl() const { return pageCtrl_; }

private:
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::ScrollView> accountBalScrollView_;
    std::shared_ptr<ui::PageControl> pageCtrl_;
    std::vector<std::shared_ptr<AccountRecord>> accountViewList_;
    std::shared_ptr<AccountRecord> selectedAccount_;
    int accountIdx_ = 0;
    bool isChangingPage_ = false;
    bool canAnimateLabel_ = false;
    std::weak_ptr<AccountsScrollViewDelegate> accountscrollViewDelegate_;

protected:
    void layoutSubviews() override;

private:
    void setup();
    // The page whose card covers more than half of the strip.
    int pageUnderOffset() const;
    // Settles on the page under the offset after a drag or a scroll.
    void settle();

    int layoutGeneration_ = 0;
};
