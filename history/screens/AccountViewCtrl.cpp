#include "history/screens/AccountViewCtrl.h"

#include <cmath>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TitleTextAttributes.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "history/AccountControl.h"
#include "history/RecentTransactionControl.h"
#include "history/screens/AccountViewDigitAnimator.h"
#include "history/screens/AccountViewFactory.h"
#include "history/screens/HomeScreenLayoutContainer.h"
#include "history/screens/RecentTransactionViewController.h"
#include "history/screens/detail/AccountsScreenOpener.h"
#include "interface/AppCentral.h"
#include "interface/AppFrame.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/AudioPlayer.h"
#include "interface/ColorImage.h"
#include "interface/DeviceInfo.h"
#include "interface/HexColor.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/PurseAppShortcuts.h"
#include "interface/accounts/AccountSelectionView.h"
#include "store/AccountManager.h"
#include "store/StoreEvents.h"

namespace {

constexpr double kNameFadeSeconds = 0.3;
constexpr double kAddBackingSize = 45;
const char* const kNegativeTotalHex = "6e6e6e";
// A soft drop shadow lifts the card off the screen's background, which in light themes is
// nearly the card's own colour.
constexpr double kPageShadowOffset = 4;
constexpr double kPageShadowRadius = 10;
constexpr double kPageShadowOpacity = 0.12;

std::shared_ptr<AppTheme> theme()
{
    return AppThemeConfig::instance().getTheme();
}

} // namespace

AccountViewCtrl::AccountViewCtrl() = default;
AccountViewCtrl::~AccountViewCtrl() = default;

std::shared_ptr<AccountViewCtrl> AccountViewCtrl::self()
{
    return std::static_pointer_cast<AccountViewCtrl>(sharedController());
}

void AccountViewCtrl::viewDidLoad()
{
    // 1. Notifications and the parts the pager works with.
    setEdgesForExtendedLayout(ui::RectEdge::None);
    std::weak_ptr<AccountViewCtrl> weak = self();
    // A change of the store (a saved transaction, whoever saved it) pops the balance's change and
    // counts the amount to its new value.
    transactionObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        StoreEvents::kStoreDidChangeNotificationName, [weak](const base::Notification&) {
            if (auto pager = weak.lock())
                pager->didCompleteIncomeExpense();
        });
    auto root = rootViewCtrl_.lock();
    selectedAccount_ = root ? root->defaultAccount() : nullptr;
    isAmountUpdated_ = false;
    accCtrl_ = std::make_shared<AccountControl>();
    amountFormatter_ = std::make_shared<AmountFormatter>();
    accViewFactory_ = std::make_shared<AccountViewFactory>();
    homeScreenLayoutCont_ = std::make_shared<HomeScreenLayoutContainer>();

    // 2. The title, a tap on which opens the account picker.
    viewTitle_ = std::make_shared<NavBarTitleLabel>();
    viewTitle_->setText("myTitle");
    viewTitle_->setTextColor(theme()->fg_color_set_.text_font_color_);
    viewTitle_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto pager = weak.lock())
            pager->accountSelectionTapped();
    });
    viewTitle_->addGestureRecognizer(tap);
    navigationItem().setTitleView(viewTitle_);
    currentPage_ = 0;
    accountImage_ = homeScreenLayoutCont_->accBalImage();

    accounts_ = accCtrl_->getAccountList();

    // 3. Bar buttons, the tablet's add button, the pager and the pop-up.
    buildBarButtons();
    if (DeviceInfo::getDeviceType() == "iPad")
        buildAddButton();
    buildPager();
    configureScrollView();
    buildChangeLabel();
    digitAnimator_ = std::make_shared<AccountViewDigitAnimator>();
    digitAnimator_->setAccountViewCtrl_(self());
    digitAnimator_->setChangeLabel_(changeLabel_, changeBacking_);
    audioPlayer_ = std::make_shared<AudioPlayer>();
    updateView();
}

void AccountViewCtrl::buildBarButtons()
{
    std::weak_ptr<AccountViewCtrl> weak = self();
    auto list = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { { 0, 0 }, { 80, 44 } });
    if (auto image = ui::Image::named("account_settings.png")) {
        auto listIcon
            = std::make_shared<ui::ImageView>(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
        const auto size = image->size();
        listIcon->setFrame({ { 80 - size.width - 5, (44 - size.height) / 2 }, size });
        list->addSubview(listIcon);
    }
    list->setAccessibilityLabel(base::L("Accounts"));
    list->addAction(
        [weak](ui::Control&) {
            if (auto pager = weak.lock())
                pager->accountListTapped();
        },
        ui::ControlEvents::TouchUpInside);
    // Bar items keep their custom view's own size, centred in the bar.
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(list));

    auto recent = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { { 0, 0 }, { 50, 50 } });
    if (auto image = ui::Image::named("recent.png")) {
        recentImgView_
            = std::make_shared<ui::ImageView>(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
        const auto size = image->size();
        recentImgView_->setFrame({ { 50 - size.width, (50 - size.height) / 2 }, size });
        recent->addSubview(recentImgView_);
    }
    recent->setAccessibilityLabel(base::L("Recent"));
    recent->addAction(
        [weak](ui::Control&) {
            if (auto pager = weak.lock())
                pager->recentTransactionsButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(recent));
}

void AccountViewCtrl::buildAddButton()
{
    auto& content = *view();
    addButtonView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { kAddBackingSize, kAddBackingSize } });
    addButtonView_->setBackgroundColor(theme()->bg_color_set_.text_bg_color_);
    addButtonView_->layer().setShadowColor(ui::Color::black());
    addButtonView_->layer().setShadowOffset({ 0, 1 });
    addButtonView_->layer().setShadowOpacity(0.1);
    addButtonView_->layer().setShadowRadius(3);
    addButtonView_->layer().setCornerRadius(kAddBackingSize / 2);
    addButtonView_->setUserInteractionEnabled(false);
    content.addSubview(addButtonView_);

    addIncomeExpenseBtn_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    if (auto image = ui::Image::named("add_btn.png"))
        addIncomeExpenseBtn_->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    addIncomeExpenseBtn_->setAccessibilityIdentifier("AccountViewCtrl.add");
    // The app's own add action: the root controller's add screen.
    addIncomeExpenseBtn_->addAction(
        [weakRoot = rootViewCtrl_](ui::Control&) {
            if (auto root = weakRoot.lock())
                root->addTransaction();
        },
        ui::ControlEvents::TouchUpInside);
    content.addSubview(addIncomeExpenseBtn_);

    addIncomeExpenseLabel_ = std::make_shared<ui::Label>();
    addIncomeExpenseLabel_->setTextColor(theme()->fg_color_set_.detail_text_font_color_);
    addIncomeExpenseLabel_->setAlpha(0.7);
    addIncomeExpenseLabel_->setLineBreakMode(ui::LineBreakMode::WordWrapping);
    addIncomeExpenseLabel_->setNumberOfLines(2);
    addIncomeExpenseLabel_->setFont(ui::Font::named("Avenir-Book", 15));
    addIncomeExpenseLabel_->setTextAlignment(ui::TextAlignment::Center);
    addIncomeExpenseLabel_->setText(base::L("Add\n Expense / Income"));
    content.addSubview(addIncomeExpenseLabel_);
    placeAddButton();
}

void AccountViewCtrl::placeAddButton()
{
    if (!addIncomeExpenseBtn_)
        return;
    const auto button = homeScreenLayoutCont_->incomeExpenseBtnFrame();
    addIncomeExpenseBtn_->setFrame(button);
    addButtonView_->setCenter({ button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2 });
    addIncomeExpenseLabel_->setFrame(
        homeScreenLayoutCont_->incomeExpenseLabelFrame(button.origin.y + button.size.height));
}

void AccountViewCtrl::buildPager()
{
    navigationItem().setBackBarButtonItem(nullptr);
    scrollView_ = std::make_shared<ui::ScrollView>(homeScreenLayoutCont_->scrollViewFrame());
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
    scrollView_->setCanCancelContentTouches(false);
    scrollView_->setIndicatorStyle(ui::ScrollIndicatorStyle::White);
    scrollView_->setClipsToBounds(false);
    scrollView_->setScrollEnabled(true);
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setAccessibilityIdentifier("AccountViewCtrl.pager");
    view()->addSubview(scrollView_);

    pageControl_ = std::make_shared<ui::PageControl>(homeScreenLayoutCont_->pageCtrlFrame());
    pageControl_->setUserInteractionEnabled(false);
    view()->addSubview(pageControl_);
}

void AccountViewCtrl::buildChangeLabel()
{
    changeLabel_ = std::make_shared<ui::Label>(homeScreenLayoutCont_->accBalAnimatorFrame());
    changeLabel_->setTextAlignment(ui::TextAlignment::Center);
    changeLabel_->setBackgroundColor(ui::Color::clear());
    changeLabel_->setAdjustsFontSizeToFitWidth(true);
    changeLabel_->setFont(ui::Font::named("HelveticaNeue-Light", 120));
    changeLabel_->setTag(kChangeLabelTag);
    changeLabel_->setHidden(true);
    view()->addSubview(changeLabel_);

    changeBacking_ = std::make_shared<ui::View>(ui::Rect { { 0, 50 }, { 300, 200 } });
    changeBacking_->setBackgroundColor(ui::Color::black());
    changeBacking_->setTag(kBackingTag);
    changeBacking_->setHidden(true);
    view()->addSubview(changeBacking_);
}

void AccountViewCtrl::updateView()
{
    accounts_ = accCtrl_->getAccountList();
    if (auto status = accCtrl_->updateAccountBalance(); !status.isOk())
        base::log("AccountViewCtrl -> updateView " + status.message());
    if (auto root = rootViewCtrl_.lock())
        root->processDefaultAccount();
    fillTableDetails();
    configureScrollView();
}

void AccountViewCtrl::paintPage(ui::ImageView& page) const
{
    // The card image gives the page its shape, filled with the theme's card colour; without one
    // the colour fills the whole page.
    const auto background = theme()->bg_color_set_.text_bg_color_;
    if (accountImage_) {
        page.setImage(accountImage_->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
        page.setTintColor(background);
        return;
    }
    page.setImage(setBackgroundImageByColor(background, page.frame()));
}

void AccountViewCtrl::addPage(int index, const std::shared_ptr<AccountRecord>& account)
{
    const auto frame = homeScreenLayoutCont_->accBalImageViewFrame(index);
    auto page = std::make_shared<ui::ImageView>(frame);
    page->setTag(kPageTagBase + index);
    paintPage(*page);
    page->layer().setShadowColor(ui::Color::black());
    page->layer().setShadowOffset({ 0, kPageShadowOffset });
    page->layer().setShadowRadius(kPageShadowRadius);
    page->layer().setShadowOpacity(kPageShadowOpacity);

    auto title = std::make_shared<ui::Label>(homeScreenLayoutCont_->accBalLblFrame(frame.size.width));
    title->setBackgroundColor(ui::Color::clear());
    title->setTextColor(theme()->fg_color_set_.detail_text_font_color_);
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setFont(ui::Font::named("Avenir-Light", 22));
    title->setText(base::L("Account Balance"));
    page->addSubview(title);

    auto amount = std::make_shared<ui::CountingLabel>(homeScreenLayoutCont_->amountLblFrame(frame.size.width));
    amount->setBackgroundColor(ui::Color::clear());
    amount->setAdjustsFontSizeToFitWidth(true);
    amount->setTextAlignment(ui::TextAlignment::Center);
    amount->setTag(kAmountTagBase + index);
    amount->setFont(ui::Font::named("HelveticaNeue-Thin", 50));
    page->addSubview(amount);

    if (account && selectedAccount_ && account->id() == selectedAccount_->id())
        currentPage_ = index;
    scrollView_->addSubview(page);
    pages_.push_back(page);
    amountLabels_.push_back(amount);
}

void AccountViewCtrl::configureScrollView()
{
    if (!scrollView_)
        return;
    // 1. Start from an empty pager of the current size.
    for (const auto& page : pages_)
        page->removeFromSuperview();
    pages_.clear();
    amountLabels_.clear();
    const auto frame = homeScreenLayoutCont_->scrollViewFrame();
    scrollView_->setFrame(frame);
    scrollView_->setContentSize({ frame.size.width * double(accounts_.size()), frame.size.height });
    scrollView_->setBackgroundColor(ui::Color::clear());

    // 2. One page per account; a page whose account cannot be read is built empty.
    for (std::size_t i = 0; i < accounts_.size(); ++i) {
        auto account = accounts_[i];
        if (account && account->isDeleted()) {
            base::log("AccountViewCtrl -> configureScrollView accounts excpetion the account was deleted");
            account = nullptr;
        }
        addPage(int(i), account);
    }

    // 3. The shown page becomes the default account; the dots and the offset follow it.
    setDefaultAccount();
    pageControl_->setNumberOfPages(int(accounts_.size()));
    pageControl_->setCurrentPage(currentPage_);
    changePage(false);
}

void AccountViewCtrl::setDefaultAccount()
{
    if (currentPage_ < 0 || currentPage_ >= int(accounts_.size()))
        return;
    const auto account = accounts_[std::size_t(currentPage_)];
    if (!account)
        return;

    selectedAccount_ = account;

    defaultAccBal_ = AccountManager::balanceOf(*account);
    const auto text = AmountFormatter::amountText(amountFormatter_->getNumberFormatter(account).get(), defaultAccBal_);

    if (auto* shown = page(currentPage_)) {
        scrollView_->bringSubviewToFront(shown);
        paintPage(*shown);
    }
    if (auto* amount = amountLabel(currentPage_)) {
        amount->setText(text);
        amount->setTextColor(
            defaultAccBal_.isNegative() ? hexColor(kNegativeTotalHex) : theme()->fg_color_set_.text_font_color_);
        base::trace("Account: " + account->text("name") + " " + text);
        base::trace("ToTalAmountLabel " + std::to_string(amount->tag()));
    }

    std::weak_ptr<NavBarTitleLabel> title = viewTitle_;
    const auto name = account->text("name");
    ui::Animator::animateWithDuration(kNameFadeSeconds, 0, ui::AnimationOptions::CurveLinear, [title, name] {
        if (auto label = title.lock())
            label->setText(name);
    });
    fillTableDetails();

    // Saved on a worker once the page has read what it shows (a read waits while a save holds the
    // store); the frame reads the default again once it is saved. A failed save is rolled back
    // and logged by the registry; the pager goes on showing the page.
    AppCentral::instance().setDefaultAccount(account, [root = rootViewCtrl_](const base::Status& status) {
        if (!status.isOk())
            base::log("AccountViewCtrl -> setDefaultAccount " + status.message());
        if (auto frame = root.lock())
            frame->processDefaultAccount();
    });
}

ui::CountingLabel* AccountViewCtrl::amountLabel(int page) const
{
    if (page < 0 || page >= int(amountLabels_.size()))
        return nullptr;
    return amountLabels_[std::size_t(page)].get();
}

ui::ImageView* AccountViewCtrl::page(int page) const
{
    if (page < 0 || page >= int(pages_.size()))
        return nullptr;
    return pages_[std::size_t(page)].get();
}

void AccountViewCtrl::changePage(bool animated)
{
    currentPage_ = pageControl_->currentPage();
    // Pages are as wide as the pager; scrolling by the page width opens on the selected account.
    const auto size = scrollView_->bounds().size;
    scrollView_->setContentOffset({ size.width * currentPage_, 0 }, animated);
}

void AccountViewCtrl::fillTableDetails()
{
    listContent_.clear();
    if (!selectedAccount_)
        return;
    if (auto queue = RecentTransactionControl().recentQueueForAccount(selectedAccount_))
        listContent_ = queue->getAll();
}

void AccountViewCtrl::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    if (&scrollView != scrollView_.get()) {
        base::trace("Both are unequal");
        return;
    }
    if (pageControlIsChangingPage_)
        return;
    const double width = scrollView.frame().size.width;
    if (width <= 0)
        return;
    const int page = int(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
    if (page == currentPage_ || page < 0 || page >= int(accounts_.size()))
        return;
    // The page shown follows the scroll; the default account waits until the pages settle.
    currentPage_ = page;
    pageControl_->setCurrentPage(page);
}

void AccountViewCtrl::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    pageControlIsChangingPage_ = false;
    settlePage();
}

void AccountViewCtrl::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate)
{
    if (!willDecelerate)
        settlePage();
}

void AccountViewCtrl::scrollViewDidEndScrollingAnimation(ui::ScrollView&)
{
    settlePage();
}

void AccountViewCtrl::settlePage()
{
    if (currentPage_ < 0 || currentPage_ >= int(accounts_.size()) || !accounts_[std::size_t(currentPage_)])
        return;
    // Only a settled page of another account than the stored default moves the flag.
    if (accounts_[std::size_t(currentPage_)]->integer("isDefault") == 1)
        return;
    setDefaultAccount();
}

void AccountViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    setColors();
}

void AccountViewCtrl::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    if (auto root = rootViewCtrl_.lock())
        selectedAccount_ = root->defaultAccount();
    accounts_ = accCtrl_->getAccountList();
    if (isAmountUpdated_ && AppSettingManager::animationStatus()) {
        digitAnimator_->animateAmountDigits();
        isAmountUpdated_ = false;
        return;
    }
    configureScrollView();
}

void AccountViewCtrl::didCompleteIncomeExpense()
{
    isAmountUpdated_ = true;
    viewDidAppear(true);
}

void AccountViewCtrl::appDidBecomeActive()
{
    if (PurseAppShortcuts::instance().appLaunchedWithShortcut())
        viewDidAppear(true);
}

void AccountViewCtrl::didCounterFinished()
{
    configureScrollView();
    isAmountUpdated_ = false;
}

void AccountViewCtrl::setColors()
{
    const auto colours = theme();
    const auto accent = colours->fg_color_set_.theme_font_color_;
    if (addIncomeExpenseBtn_)
        addIncomeExpenseBtn_->setTintColor(accent);
    if (addIncomeExpenseLabel_)
        addIncomeExpenseLabel_->setTextColor(colours->fg_color_set_.detail_text_font_color_);
    view()->setBackgroundColor(colours->bg_color_set_.non_text_bg_color_);
    viewTitle_->setTextColor(colours->fg_color_set_.text_font_color_);
    if (recentImgView_)
        recentImgView_->setTintColor(accent);
    pageControl_->setCurrentPageIndicatorTintColor(accent);
    pageControl_->setPageIndicatorTintColor(accent.withAlpha(0.5));
}

void AccountViewCtrl::rotate()
{
    homeScreenLayoutCont_ = std::make_shared<HomeScreenLayoutContainer>();
    pageControl_->setFrame(homeScreenLayoutCont_->pageCtrlFrame());
    configureScrollView();
    placeAddButton();
}

void AccountViewCtrl::accountSelectionTapped()
{
    auto* window = view()->window();
    if (!window)
        return;
    auto root = rootViewCtrl_.lock();
    auto sheet = AccountSelectionView::make({ { 0, 0 }, window->bounds().size }, rootViewCtrl_,
        selectedAccount_ ? selectedAccount_ : (root ? root->defaultAccount() : nullptr));
    sheet->setSelectionDelegate_(self());
    window->presentOverlay(sheet);
}

void AccountViewCtrl::accountListTapped()
{
    history::detail::pushAccountSummary(*this, "AccountViewCtrl");
}

void AccountViewCtrl::recentTransactionsButtonTapped()
{
    if (recentImgView_)
        recentImgView_->setTintColor(theme()->fg_color_set_.theme_font_color_);
    auto recent = std::make_shared<RecentTransactionViewController>();
    recent->setRootViewCtrl_(rootViewCtrl_.lock());
    presentViewController(ui::NavigationController::withRootViewController(recent), true);
}

void AccountViewCtrl::didAccountSelected(const std::shared_ptr<AccountRecord>& account)
{
    if (!account)
        return;
    selectedAccount_ = account;
    viewTitle_->setText(account->text("name"));
    // The pager reads the default account back when it appears, so the choice must be saved and
    // read again first.
    std::weak_ptr<AccountViewCtrl> weak = std::static_pointer_cast<AccountViewCtrl>(sharedController());
    AppCentral::instance().setDefaultAccount(account, [weak](const base::Status& status) {
        if (!status.isOk())
            base::log("AccountViewCtrl -> didAccountSelected " + status.message());
        auto pager = weak.lock();
        if (!pager)
            return;
        if (auto root = pager->rootViewCtrl_.lock())
            root->processDefaultAccount();
        pager->viewDidAppear(true);
    });
}
