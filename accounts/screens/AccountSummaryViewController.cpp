#include "accounts/screens/AccountSummaryViewController.h"

#include <algorithm>
#include <functional>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include "accounts/screens/AccountEditView.h"
#include "accounts/screens/AccountReorderTableView.h"
#include "accounts/screens/AccountSettingsManager.h"
#include "accounts/screens/AccountSummaryTableView.h"
#include "accounts/screens/ReorderingTipView.h"
#include "interface/AppTheme.h"
#include "interface/VXBackButton.h"
#include "interface/accounts/AccountScreenParts.h"

namespace {

// The add button: a pill with a plus and "Add Account", floating above the list's bottom.
constexpr ui::Size kAddButtonSize { 170, 50 };
constexpr double kAddButtonBottom = 25;
constexpr double kAddIconSize = 24;

using accountparts::theme;

// The screen's root view, which hands each layout pass to its controller.
class ScreenView : public ui::View {
public:
    explicit ScreenView(std::function<void()> layout)
        : layout_(std::move(layout))
    {
    }

protected:
    void layoutSubviews() override
    {
        if (layout_)
            layout_();
    }

private:
    std::function<void()> layout_;
};

} // namespace

AccountSummaryViewController::AccountSummaryViewController() = default;
AccountSummaryViewController::~AccountSummaryViewController() = default;

void AccountSummaryViewController::loadView()
{
    std::weak_ptr<AccountSummaryViewController> weak
        = std::static_pointer_cast<AccountSummaryViewController>(sharedController());
    setView(std::make_shared<ScreenView>([weak] {
        if (auto screen = weak.lock(); screen && screen->summary_)
            screen->layoutContent();
    }));
}

void AccountSummaryViewController::viewDidLoad()
{
    setTitle(base::L("Accounts"));
    auto& root = *view();
    root.setBackgroundColor(theme()->bg_color_set_.non_text_bg_color_);

    summary_ = std::make_shared<AccountSummaryTableView>(root.bounds());
    summary_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    root.addSubview(summary_);
    summary_->setup(rootViewCtrl_);
    summary_->setBackgroundColor(ui::Color::clear());
    reorder_ = std::make_shared<AccountReorderTableView>(root.bounds());
    reorder_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    root.addSubview(reorder_);
    reorder_->setup(rootViewCtrl_);
    reorder_->setHidden(true);
    canReorder_value_ = false;
    setNavRightBarImage();

    buildAddButton();

    std::weak_ptr<AccountSummaryViewController> weak
        = std::static_pointer_cast<AccountSummaryViewController>(sharedController());
    auto back = std::make_shared<VXBackButton>(ui::Rect { { 5, 0 }, { 80, 50 } }, base::L("Back"));
    back->addAction(
        [weak](ui::Control&) {
            if (auto screen = weak.lock())
                screen->backButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    navigationItem().setHidesBackButton(true);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
    // The reorder list shows names only, and reads the order again each time it is shown.
    storeRefresher_ = ScreenRefresher(sharedController(), [weak] {
        if (auto screen = weak.lock())
            screen->summary_->loadAccount();
    });
    layoutContent();
    base::trace("Accounts screen shown");
}

void AccountSummaryViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    storeRefresher_.redrawIfStale();
    layoutContent();
}

void AccountSummaryViewController::buildAddButton()
{
    const auto current = theme();
    addAccountButtonView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, kAddButtonSize });
    addAccountButtonView_->setBackgroundColor(current->fg_color_set_.theme_font_color_);
    addAccountButtonView_->layer().setCornerRadius(kAddButtonSize.height / 2);
    addAccountButtonView_->layer().setShadowColor(ui::Color::black());
    addAccountButtonView_->layer().setShadowOffset({ 0, 6 });
    addAccountButtonView_->layer().setShadowOpacity(0.2);
    addAccountButtonView_->layer().setShadowRadius(6);
    addAccountButtonView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin
        | ui::AutoresizingMask::FlexibleRightMargin | ui::AutoresizingMask::FlexibleTopMargin);

    auto image = ui::Image::named("addBtnIcon.png");
    addImageView_ = std::make_shared<ui::ImageView>(
        image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    addImageView_->setContentMode(ui::ContentMode::Center);
    addImageView_->setTintColor(current->bg_color_set_.text_bg_color_);
    addImageView_->setFrame({ { 18, (kAddButtonSize.height - kAddIconSize) / 2 }, { kAddIconSize, kAddIconSize } });
    addAccountButtonView_->addSubview(addImageView_);
    addAccountLabel_ = std::make_shared<ui::Label>(ui::Rect {
        { 18 + kAddIconSize + 8, 0 }, { kAddButtonSize.width - 18 - kAddIconSize - 20, kAddButtonSize.height } });
    addAccountLabel_->setText(base::L("Add Account"));
    addAccountLabel_->setFont(ui::Font::named("Avenir-Heavy", 16));
    addAccountLabel_->setTextColor(current->bg_color_set_.text_bg_color_);
    addAccountButtonView_->addSubview(addAccountLabel_);

    std::weak_ptr<AccountSummaryViewController> weak
        = std::static_pointer_cast<AccountSummaryViewController>(sharedController());
    addAccountButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { { 0, 0 }, kAddButtonSize });
    addAccountButton_->setAccessibilityLabel(base::L("Add Account"));
    addAccountButton_->setAccessibilityIdentifier("accounts.add");
    addAccountButton_->addAction(
        [weak](ui::Control&) {
            if (auto screen = weak.lock())
                screen->addAccountButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    addAccountButtonView_->addSubview(addAccountButton_);
    view()->addSubview(addAccountButtonView_);
}

void AccountSummaryViewController::layoutContent()
{
    const auto bounds = view()->bounds();
    summary_->setFrame({ { 0, 0 }, bounds.size });
    reorder_->setFrame({ { 0, 0 }, bounds.size });
    // The button stays clear of the home indicator and of a tab bar the screen lies under.
    double bottom = view()->safeAreaInsets().bottom;
    if (auto* tabs = tabBarController(); tabs && !tabs->tabBar().isHidden()) {
        const auto bar = tabs->tabBar().convertRect(tabs->tabBar().bounds(), view().get());
        bottom = std::max(bottom, bounds.size.height - bar.origin.y);
    }
    addAccountButtonView_->setFrame({ { (bounds.size.width - kAddButtonSize.width) / 2,
                                          bounds.size.height - bottom - kAddButtonBottom - kAddButtonSize.height },
        kAddButtonSize });
    // The button's strip (with a gap above it) is a bar over the lists, as the tab bar is: they
    // scroll their last card clear of it, and a card's button the keys reach comes out from
    // under it.
    const double covered = bottom + kAddButtonBottom + kAddButtonSize.height + kAddButtonBottom;
    summary_->setBarInsets({ 0, 0, covered, 0 });
    reorder_->setBarInsets({ 0, 0, covered, 0 });
}

void AccountSummaryViewController::setNavRightBarImage()
{
    auto button = makeReorderButton();
    if (auto image = ui::Image::named("reorderAccount.png")) {
        button->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
        button->setTintColor(theme()->fg_color_set_.theme_font_color_);
    }
    button->setAccessibilityLabel(base::L("Reorder"));
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

void AccountSummaryViewController::setNavRightBarTitle()
{
    auto button = makeReorderButton();
    button->setTitle(base::L("Done"));
    button->titleLabel().setFont(ui::Font::named("Avenir-Medium", 18));
    button->setTitleColor(theme()->fg_color_set_.theme_font_color_);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

const std::shared_ptr<ui::Button>& AccountSummaryViewController::makeReorderButton()
{
    std::weak_ptr<AccountSummaryViewController> weak
        = std::static_pointer_cast<AccountSummaryViewController>(sharedController());
    reorderButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { { 0, 0 }, { 60, 44 } });
    reorderButton_->setAccessibilityIdentifier("accounts.reorderButton");
    reorderButton_->addAction(
        [weak](ui::Control&) {
            if (auto screen = weak.lock())
                screen->accountReorderButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    return reorderButton_;
}

void AccountSummaryViewController::accountReorderButtonTapped()
{
    if (canReorder_value_)
        showSummaryTableView();
    else
        showReorderTableView();
}

void AccountSummaryViewController::showReorderTableView()
{
    if (auto* window = view()->window(); window && AccountSettingsManager::showReorderTip() == "YES")
        window->presentOverlay(ReorderingTipView::make({ { 0, 0 }, window->bounds().size }));
    setNavRightBarTitle();
    canReorder_value_ = true;
    reorder_->loadAccountOrder();
    addAccountButtonView_->setHidden(true);
    crossFade(summary_, reorder_);
    base::trace("Account reorder list shown");
}

void AccountSummaryViewController::showSummaryTableView()
{
    setNavRightBarImage();
    canReorder_value_ = false;
    // The cards follow the order just made by dragging.
    summary_->loadAccount();
    addAccountButtonView_->setHidden(false);
    crossFade(reorder_, summary_);
    base::trace("Account cards shown");
}

void AccountSummaryViewController::crossFade(const std::shared_ptr<ui::View>& from, const std::shared_ptr<ui::View>& to)
{
    auto button = reorderButton_;
    button->setEnabled(false);
    to->setHidden(false);
    to->setAlpha(0);
    from->setAlpha(1);
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [from, to] {
            to->setAlpha(1);
            from->setAlpha(0);
        },
        [from, button](bool) {
            from->setHidden(true);
            button->setEnabled(true);
        });
}

void AccountSummaryViewController::addAccountButtonTapped()
{
    auto* window = view()->window();
    if (!window)
        return;
    auto popup = AccountEditView::make({ { 0, 0 }, window->bounds().size }, nullptr, rootViewCtrl_);
    popup->setAccountDelegate_(std::static_pointer_cast<AccountSummaryViewController>(sharedController()));
    window->presentOverlay(popup);
    base::trace("Add account popup shown");
}

void AccountSummaryViewController::backButtonTapped()
{
    if (auto* navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
        base::trace("Accounts screen closed");
    }
}

void AccountSummaryViewController::didAccountUpdated()
{
    summary_->loadAccount();
}
