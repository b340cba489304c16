#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

#include "accounts/screens/AccountEditViewDelegate.h"
#include "interface/ScreenRefresher.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class AppFrame;
class AccountReorderTableView;
class AccountSummaryTableView;

// The "Accounts" screen, pushed on a navigation stack: the list of account cards, a round add
// button that opens the add-account popup, and a right bar button that switches to the
// drag-to-reorder list and back with a cross-fade. The cards follow the store: a change made while
// the screen is in view shows at once, one made elsewhere when it appears again. The opener sets
// rootViewCtrl_ before the view loads. Main thread; made with std::make_shared.
class AccountSummaryViewController : public ui::ViewController, public AccountEditViewDelegate {
public:
    AccountSummaryViewController();
    ~AccountSummaryViewController() override;

    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void addAccountButtonTapped();
    // The right bar button: switches between the summary list and the reorder list.
    void accountReorderButtonTapped();
    void showReorderTableView();
    void showSummaryTableView();
    void backButtonTapped();
    void didAccountUpdated() override;

    const std::shared_ptr<AccountSummaryTableView>& accountSummaryTableView_() const { return summary_; }
    const std::shared_ptr<AccountReorderTableView>& accountReorderTableView_() const { return reorder_; }
    const std::shared_ptr<ui::Button>& addAccountButton() const { return addAccountButton_; }
    const std::shared_ptr<ui::Button>& reorderButton() const { return reorderButton_; }
    bool canReorder_() const { return canReorder_value_; }

private:
    void buildAddButton();
    void setNavRightBarImage();
    void setNavRightBarTitle();
    // A new reorderButton_ that switches between the lists; its look is the caller's.
    const std::shared_ptr<ui::Button>& makeReorderButton();
    // Cross-fades from one list to the other; the bar button waits until the fade has ended.
    void crossFade(const std::shared_ptr<ui::View>& from, const std::shared_ptr<ui::View>& to);
    void layoutContent();

    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<AccountSummaryTableView> summary_;
    std::shared_ptr<AccountReorderTableView> reorder_;
    std::shared_ptr<ui::Button> reorderButton_;
    bool canReorder_value_ = false;
    std::shared_ptr<ui::View> addAccountButtonView_;
    std::shared_ptr<ui::Button> addAccountButton_;
    std::shared_ptr<ui::Label> addAccountLabel_;
    std::shared_ptr<ui::ImageView> addImageView_;
    ScreenRefresher storeRefresher_;
};
