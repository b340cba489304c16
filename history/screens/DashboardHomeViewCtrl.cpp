#include "history/screens/DashboardHomeViewCtrl.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "history/screens/AccountsScrollView.h"
#include "history/screens/DashboardTableView.h"
#include "history/screens/RecentTransactionViewController.h"
#include "history/screens/detail/AccountsScreenOpener.h"
#include "history/screens/detail/LayoutHostView.h"
#include "interface/AppCentral.h"
#include "interface/AppFrame.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/HapticManager.h"
#include "interface/NavBarTitleLabel.h"

namespace {

constexpr const char* kDashboardChangedNotificationName = "kDashboardChangedNotificationName";
constexpr const char* kDashboardViewType = "DashboardViewType";
constexpr double kTitleFadeSeconds = 0.3;
constexpr double kCardsHeightPhone = 150;
constexpr double kCardsHeightTablet = 190;
constexpr double kSideInset = 15;
constexpr double kGap = 10;
constexpr double kAddArea = 76; // below the panel: the add button and its margins
constexpr double kPanelMostHeight = 48 + 26 + 8 * 35 + 10; // caption, titles, eight rows

std::shared_ptr<ui::ImageView> templateImageView(const char* name)
{
    auto image = ui::Image::named(name);
    auto view = std::make_shared<ui::ImageView>(
        image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    if (image)
        view->setFrame({ { 0, 0 }, image->size() });
    return view;
}

// The colour with its brightness (HSB) raised by `amount`, hue, saturation and alpha kept.
ui::Color brighter(ui::Color colour, double amount)
{
    const double brightness = std::max({ colour.r, colour.g, colour.b });
    if (brightness <= 0)
        return ui::Color::withWhite(std::min(1.0, amount), colour.a);
    return colour.adjustedBrightness(std::min(1.0, brightness + amount) / brightness);
}

} // namespace

DashboardHomeViewCtrl::DashboardHomeViewCtrl()
    : selectedDate_(base::Clock::now())
{
    setTitle(base::L("Home"));
}

DashboardHomeViewCtrl::~DashboardHomeViewCtrl() = default;

std::shared_ptr<DashboardHomeViewCtrl> DashboardHomeViewCtrl::self()
{
    return std::static_pointer_cast<DashboardHomeViewCtrl>(shared_from_this());
}

void DashboardHomeViewCtrl::loadView()
{
    std::weak_ptr<DashboardHomeViewCtrl> weak = self();
    setView(std::make_shared<history::detail::LayoutHostView>([weak] {
        if (auto screen = weak.lock(); screen && screen->accountTableView_)
            screen->layoutViews();
    }));
}

void DashboardHomeViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    std::weak_ptr<DashboardHomeViewCtrl> weak = self();
    dashboardObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        kDashboardChangedNotificationName, [weak](const base::Notification&) {
            if (auto screen = weak.lock())
                screen->didDashboardChanged();
        });
    // Out of view it reads the store again in viewDidAppear anyway.
    storeRefresher_ = ScreenRefresher(sharedController(), [weak] {
        if (auto screen = weak.lock())
            screen->reloadAccount(true);
    });
    panelReader_ = DashboardPanelReader(
        [weak](const DashboardPanelReader::Question& question, DashboardPanelReader::Lists lists) {
            if (auto screen = weak.lock())
                screen->showPanel(question, std::move(lists));
        });
    const auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);

    accScrollVIew_ = AccountsScrollView::create({ 0, 0, view()->bounds().size.width, kCardsHeightPhone });
    accScrollVIew_->setAccountscrollViewDelegate_(self());
    view()->addSubview(accScrollVIew_);
    amountFormatter_ = std::make_shared<AmountFormatter>();

    auto root = rootViewCtrl_.lock();
    selectedAccount_ = root ? root->defaultAccount() : nullptr;
    accountTableView_
        = DashboardTableView::create({ kSideInset, 0, view()->bounds().size.width - 2 * kSideInset, 300 });
    accountTableView_->layer().setShadowOffset({ 0, 3 });
    accountTableView_->layer().setShadowOpacity(0.1);
    accountTableView_->layer().setShadowRadius(3);
    accountTableView_->setDashboardDateDelegate_(self());
    view()->addSubview(accountTableView_);
    applyAccountSettings(selectedAccount_);
    accountTableView_->setAmountFormatter(formatterOfSelected());

    bottomView_ = std::make_shared<ui::View>();
    bottomView_->setHidden(!AppCentral::instance().isSplitView());
    view()->addSubview(bottomView_);
    buildAddButton();

    viewTitle_ = std::make_shared<NavBarTitleLabel>();
    viewTitle_->setText(selectedAccount_ ? selectedAccount_->text("name") : "");
    viewTitle_->setUserInteractionEnabled(true);
    viewTitle_->setAccessibilityIdentifier("dashboard.title");
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
            screen->accountSelectionTapped();
    });
    tap->setNumberOfTapsRequired(1);
    viewTitle_->addGestureRecognizer(tap);
    navigationItem().setTitleView(viewTitle_);
    buildBarButtons();
    layoutViews();
}

void DashboardHomeViewCtrl::buildAddButton()
{
    addButtonView_ = std::make_shared<ui::View>(ui::Rect { 0, 0, kAddButtonSize, kAddButtonSize });
    addButtonView_->layer().setShadowOffset({ 0, 6 });
    addButtonView_->layer().setShadowOpacity(0.2);
    addButtonView_->layer().setShadowRadius(6);
    addButtonView_->layer().setCornerRadius(kAddButtonSize / 2);
    addButton_
        = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { 0, 0, kAddButtonSize, kAddButtonSize });
    if (auto image = ui::Image::named("add_btn.png"))
        addButton_->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    addButton_->setAccessibilityIdentifier("dashboard.add");
    addButton_->setAccessibilityLabel(base::L("Add"));
    std::weak_ptr<DashboardHomeViewCtrl> weak = self();
    addButton_->addAction(
        [weak](ui::Control&) {
            if (auto screen = weak.lock())
                screen->addTransactionButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    addButtonView_->addSubview(addButton_);
    view()->addSubview(addButtonView_);
}

void DashboardHomeViewCtrl::buildBarButtons()
{
    std::weak_ptr<DashboardHomeViewCtrl> weak = self();
    auto on = [weak](void (DashboardHomeViewCtrl::*action)()) {
        return [weak, action](ui::Control&) {
            if (auto screen = weak.lock())
                (screen.get()->*action)();
        };
    };
    auto recent = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { 0, 0, 50, 50 });
    recentImgView_ = templateImageView("recent.png");
    const auto recentSize = recentImgView_->frame().size;
    recentImgView_->setFrame(
        { 50 - recentSize.width, (50 - recentSize.height) / 2, recentSize.width, recentSize.height });
    recent->addSubview(recentImgView_);
    recent->setAccessibilityIdentifier("dashboard.recent");
    recent->setAccessibilityLabel(base::L("Recent"));
    recent->addAction(on(&DashboardHomeViewCtrl::recentTransactionsButtonTapped), ui::ControlEvents::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(recent));

    auto accounts = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { 0, 0, 40, 44 });
    accListImgView_ = templateImageView("account_settings.png");
    const auto listSize = accListImgView_->frame().size;
    accListImgView_->setFrame({ 40 - listSize.width - 5, (44 - listSize.height) / 2, listSize.width, listSize.height });
    accounts->addSubview(accListImgView_);
    accounts->setAccessibilityIdentifier("dashboard.accounts");
    accounts->setAccessibilityLabel(base::L("Accounts"));
    accounts->addAction(
        on(&DashboardHomeViewCtrl::showAccountSummaryViewButtonTapped), ui::ControlEvents::TouchUpInside);

    auto dots = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { 0, 0, 20, 44 });
    dotImgView_ = templateImageView("more_dots.png");
    dotImgView_->setContentMode(ui::ContentMode::Center);
    dotImgView_->setFrame({ (20 - 7) / 2.0, 0, 7, 44 });
    dotImgView_->setClipsToBounds(false);
    dots->addSubview(dotImgView_);
    dots->setAccessibilityIdentifier("dashboard.switcher");
    dots->setAccessibilityLabel(base::L("Select Account"));
    dots->addAction(on(&DashboardHomeViewCtrl::accountSelectionTapped), ui::ControlEvents::TouchUpInside);
    navigationItem().setRightBarButtonItems(
        { ui::BarButtonItem::withCustomView(accounts), ui::BarButtonItem::withCustomView(dots) });
}

void DashboardHomeViewCtrl::layoutViews()
{
    auto size = view()->bounds().size;
    // Everything stays clear of the home indicator and of a tab bar the screen lies under.
    double bottom = view()->safeAreaInsets().bottom;
    if (auto* tabs = tabBarController(); tabs && !tabs->tabBar().isHidden() && tabs->tabBar().window()) {
        const auto bar = tabs->tabBar().convertRect(tabs->tabBar().bounds(), view().get());
        bottom = std::max(bottom, size.height - bar.origin.y);
    }
    size.height = std::max(0.0, size.height - bottom);
    const bool tablet = AppCentral::instance().isSplitView();
    const double cardsHeight = tablet ? kCardsHeightTablet : kCardsHeightPhone;
    accScrollVIew_->setFrame({ 0, accountScrollYPos_, size.width, cardsHeight });
    const double panelTop = accountScrollYPos_ + cardsHeight + kGap;
    const double room = std::max(0.0, size.height - panelTop - kAddArea);
    accountTableView_->setFrame(
        { kSideInset, panelTop, std::max(0.0, size.width - 2 * kSideInset), std::min(room, kPanelMostHeight) });
    const double addTop = accountTableView_->isHidden()
        ? accountScrollYPos_ + cardsHeight + 2 * kGap
        : accountTableView_->frame().origin.y + accountTableView_->frame().size.height + kGap;
    addButtonView_->setFrame({ (size.width - kAddButtonSize) / 2, addTop, kAddButtonSize, kAddButtonSize });
    bottomView_->setFrame(
        { 0, addTop - kGap / 2, size.width, std::max(0.0, view()->bounds().size.height - addTop + kGap / 2) });
}

void DashboardHomeViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (auto root = rootViewCtrl_.lock())
        selectedAccount_ = root->defaultAccount();
    auto& config = AppThemeConfig::instance();
    const auto theme = config.getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    bottomView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    viewTitle_->setTextColor(theme->fg_color_set_.text_font_color_);
    accountTableView_->setColors();
    accScrollVIew_->setColors();
    const auto round = theme->bg_color_set_.text_bg_color_;
    addButtonView_->setBackgroundColor(config.isDarkThemeSelected() ? brighter(round, 0.1) : round);
    const auto accent = theme->fg_color_set_.theme_font_color_;
    addButton_->setTintColor(accent);
    for (const auto& image : { dotImgView_, accListImgView_, recentImgView_ })
        image->setTintColor(accent);
    accountTableView_->layer().setShadowColor(ui::Color::black());
    addButtonView_->layer().setShadowColor(ui::Color::black());
    setDashboardView();
}

void DashboardHomeViewCtrl::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // The first time the screen shows, the balance is shown as it is; on a return it counts from
    // what the card showed to what it is now.
    reloadAccount(hasAppeared_);
    hasAppeared_ = true;
}

void DashboardHomeViewCtrl::loadDashboardView()
{
    if (!isViewLoaded())
        return;
    reloadAccount(false);
}

void DashboardHomeViewCtrl::reloadAccount(bool animate)
{
    accountViewList_ = accCtrl_.getAccountList();
    accScrollVIew_->setCanAnimateLabel_(animate);
    accScrollVIew_->setSelectedAccount(selectedAccount_);
    accScrollVIew_->initList(accountViewList_);
    loadTableView();
}

std::shared_ptr<base::NumberFormatter> DashboardHomeViewCtrl::formatterOfSelected() const
{
    return selectedAccount_ ? amountFormatter_->getNumberFormatter(selectedAccount_) : nullptr;
}

void DashboardHomeViewCtrl::fillPanel()
{
    if (!isAppearingOrVisible())
        return;
    panelReader_.read({ selectedAccount_, selectedDate_, filterType_ });
}

void DashboardHomeViewCtrl::showPanel(const DashboardPanelReader::Question& question, DashboardPanelReader::Lists lists)
{
    accountTableView_->setAmountFormatter(
        question.account ? amountFormatter_->getNumberFormatter(question.account) : nullptr);
    accountTableView_->loadCategoryTable(std::move(lists.categories));
    accountTableView_->loadExpenseTable(std::move(lists.expenses));
}

void DashboardHomeViewCtrl::loadTableView()
{
    if (auto root = rootViewCtrl_.lock())
        root->processDefaultAccount();
    fillPanel();
    const auto name = selectedAccount_ ? selectedAccount_->text("name") : std::string();
    std::weak_ptr<NavBarTitleLabel> title = viewTitle_;
    ui::Animator::animateWithDuration(kTitleFadeSeconds, 0, ui::AnimationOptions::CurveLinear, [title, name] {
        if (auto label = title.lock())
            label->setText(name);
    });
}

void DashboardHomeViewCtrl::applyAccountSettings(const std::shared_ptr<AccountRecord>& account)
{
    if (account) {
        // An account without a remembered period (made elsewhere, restored) gets one now.
        const auto record = dashboardDateSettings_.ensureAccount(account->text("accountId"));
        selectedDate_ = record.date_;
        filterType_ = record.filterType_;
    }
    accountTableView_->setSelectedDate_(selectedDate_);
    accountTableView_->setFilterType_(filterType_);
    accountTableView_->setDate();
}

void DashboardHomeViewCtrl::setDashboardView()
{
    const bool panel = AppSettingManager::showDashboard() == kDashboardViewType;
    accountTableView_->setHidden(!panel);
    accountScrollYPos_ = panel ? kCardsTopWithPanel : kCardsTopAlone;
    layoutViews();
}

bool DashboardHomeViewCtrl::selectAccount(const std::shared_ptr<AccountRecord>& account)
{
    if (!account)
        return false;
    selectedAccount_ = account;
    applyAccountSettings(account);
    return true;
}

void DashboardHomeViewCtrl::didAccountChanged(const std::shared_ptr<AccountRecord>& account)
{
    if (selectAccount(account))
        loadTableView();
}

void DashboardHomeViewCtrl::didAccountSelected(const std::shared_ptr<AccountRecord>& account)
{
    if (!selectAccount(account))
        return;
    viewTitle_->setText(account->text("name"));
    reloadAccount(false);
}

void DashboardHomeViewCtrl::rememberForSelectedAccount(const std::function<void(DashboardAccountDate&)>& change)
{
    if (!selectedAccount_)
        return;
    auto record = dashboardDateSettings_.ensureAccount(selectedAccount_->text("accountId"));
    change(record);
    dashboardDateSettings_.updateAccount(record);
}

void DashboardHomeViewCtrl::didDateChanged(base::Date date)
{
    selectedDate_ = date;
    rememberForSelectedAccount([date](DashboardAccountDate& record) { record.date_ = date; });
    fillPanel();
}

void DashboardHomeViewCtrl::didFilterTypeSelected(int filterType)
{
    filterType_ = filterType;
    rememberForSelectedAccount([filterType](DashboardAccountDate& record) { record.filterType_ = filterType; });
    loadTableView();
}

void DashboardHomeViewCtrl::didDashboardChanged()
{
    if (isViewLoaded())
        setDashboardView();
}

void DashboardHomeViewCtrl::addTransactionButtonTapped()
{
    services::Analytics::logEvent("Add_Transaction");
    HapticManager::sharedManager().provideHapticFeedback();
    if (auto root = rootViewCtrl_.lock())
        root->addTransaction();
}

void DashboardHomeViewCtrl::recentTransactionsButtonTapped()
{
    auto recent = std::make_shared<RecentTransactionViewController>();
    recent->setRootViewCtrl_(rootViewCtrl_.lock());
    recent->setDelegate(recentDelegate_);
    auto navigation = ui::NavigationController::withRootViewController(recent);
    navigation->setModalPresentationStyle(AppCentral::instance().isSplitView()
            ? ui::ModalPresentationStyle::PageSheet
            : ui::ModalPresentationStyle::FullScreen);
    presentViewController(navigation, true);
}

void DashboardHomeViewCtrl::showAccountSummaryViewButtonTapped()
{
    history::detail::pushAccountSummary(*this, "DashboardHomeViewCtrl");
}

void DashboardHomeViewCtrl::accountSelectionTapped()
{
    auto* window = view()->window();
    if (!window)
        return;
    auto sheet = AccountSelectionView::make({ { 0, 0 }, window->bounds().size }, rootViewCtrl_, selectedAccount_);
    sheet->setSelectionDelegate_(self());
    window->presentOverlay(sheet);
}
