#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include "interface/accounts/AccountSelectionView.h"
#include "store/PurseAppModel.h"

namespace ui {
class Button;
class CountingLabel;
class Image;
class ImageView;
class Label;
class PageControl;
}
class AccountControl;
class AccountViewDigitAnimator;
class AccountViewFactory;
class AmountFormatter;
class AudioPlayer;
class HomeScreenLayoutContainer;
class NavBarTitleLabel;
class AppFrame;

// Nothing in the app opens this screen; it is built and tested for a host that wants it.
// An alternative home screen: one page per account, swiped sideways, each with the words
// "Account Balance" and the account's balance. The bar shows the selected account's name with a
// Recent button on the left and an account-list button on the right; on a tablet a round add
// button sits below the pages. Swiping to a page makes its account the app's default account.
// After a transaction was added the change of balance pops up and the balance counts to its new
// value (when animations are on).
//
// The creator sets rootViewCtrl_ before the view loads and puts the pager in a navigation
// controller. The app delegate forwards appDidBecomeActive and, on a tablet, rotate.
// Main thread; made with std::make_shared.
class AccountViewCtrl : public ui::ViewController, public ui::ScrollViewDelegate, public AccountSelectionViewDelegate {
public:
    // Tags inside the pager's view.
    static constexpr int kPageTagBase = 1000;
    static constexpr int kAmountTagBase = 2000;
    static constexpr int kChangeLabelTag = 104;
    static constexpr int kBackingTag = 105;

    AccountViewCtrl();
    ~AccountViewCtrl() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void appDidBecomeActive();
    void didCompleteIncomeExpense();
    void updateView();
    void configureScrollView();
    void setDefaultAccount();
    void changePage(bool animated);
    void fillTableDetails();
    void didCounterFinished();
    void setColors();
    void rotate();

    void accountSelectionTapped();
    // Pushes the Accounts screen.
    void accountListTapped();
    void recentTransactionsButtonTapped();
    void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    // The counting label of page `page`, or nothing.
    ui::CountingLabel* amountLabel(int page) const;
    // The page of account `page`, or nothing.
    ui::ImageView* page(int page) const;

    const std::shared_ptr<NavBarTitleLabel>& viewTitle() const { return viewTitle_; }
    const std::vector<std::shared_ptr<AccountRecord>>& accounts() const { return accounts_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    int currentPage() const { return currentPage_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    const base::Decimal& defaultAccBal() const { return defaultAccBal_; }
    const std::shared_ptr<AccountViewDigitAnimator>& digitAnimator() const { return digitAnimator_; }
    bool isAmountUpdated() const { return isAmountUpdated_; }
    const std::shared_ptr<ui::ImageView>& recentImgView() const { return recentImgView_; }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::shared_ptr<HomeScreenLayoutContainer> homeScreenLayoutCont_;
    std::shared_ptr<AudioPlayer> audioPlayer_;
    std::shared_ptr<AccountControl> accCtrl_;
    std::shared_ptr<AmountFormatter> amountFormatter_;
    std::shared_ptr<AccountViewFactory> accViewFactory_;
    std::shared_ptr<AccountViewDigitAnimator> digitAnimator_;
    std::vector<std::shared_ptr<AccountRecord>> accounts_;
    std::vector<std::shared_ptr<data::Object>> listContent_;
    std::shared_ptr<AccountRecord> selectedAccount_;
    std::shared_ptr<ui::Image> accountImage_;
    std::shared_ptr<NavBarTitleLabel> viewTitle_;
    std::shared_ptr<ui::ImageView> recentImgView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::shared_ptr<ui::View> addButtonView_;
    std::shared_ptr<ui::Button> addIncomeExpenseBtn_;
    std::shared_ptr<ui::Label> addIncomeExpenseLabel_;
    // One page per account, in the order of accounts_, each with its counting balance label.
    std::vector<std::shared_ptr<ui::ImageView>> pages_;
    std::vector<std::shared_ptr<ui::CountingLabel>> amountLabels_;
    // The pop-up of a change of balance and the backing behind it, both hidden between changes.
    std::shared_ptr<ui::Label> changeLabel_;
    std::shared_ptr<ui::View> changeBacking_;
    int currentPage_ = 0;
    bool pageControlIsChangingPage_ = false;
    bool isAmountUpdated_ = false;
    base::Decimal defaultAccBal_;

    std::shared_ptr<AccountViewCtrl> self();
    // Makes the account of the settled page the default, when it is not already.
    void settlePage();
    void buildBarButtons();
    void buildAddButton();
    void buildPager();
    void buildChangeLabel();
    // Fills a page with the card in the theme's card colour.
    void paintPage(ui::ImageView& page) const;
    void addPage(int index, const std::shared_ptr<AccountRecord>& account);
    void placeAddButton();

    base::NotificationCenter::Observation transactionObservation_;
};
