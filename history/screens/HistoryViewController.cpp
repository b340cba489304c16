#include "history/screens/HistoryViewController.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/data/Predicate.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "history/FilterOptions.h"
#include "history/HistoryController.h"
#include "history/screens/HistoryFilterView.h"
#include "history/screens/HistorySwipeTableViewCell.h"
#include "history/screens/HistoryViewControllerDelegate.h"
#include "history/screens/TransactionRowViews.h"
#include "history/screens/detail/LayoutHostView.h"
#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/Constants.h"
#include "interface/NoResultsLabel.h"
#include "interface/PurseAppShortcuts.h"
#include "interface/TextContrast.h"
#include "store/CategoryCache.h"
#include "store/StorePreferences.h"

namespace {

enum Kind { All = 4 };

// The header's geometry.
constexpr double kNavBarHeight = 64;
constexpr double kDateBarHeight = 48;
constexpr double kTotalsHeight = 72;
constexpr double kMargin = 10;
constexpr double kButtonSize = 44;
// Income sums are green in every theme; the balance keeps one calm grey that reads on both.
constexpr ui::Color kIncomeGreen = ui::Color::fromRGBA8(47, 195, 47);
constexpr ui::Color kBalanceGrey = ui::Color::fromRGBA8(128, 128, 140);

std::shared_ptr<ui::Label> makeLabel(const char* font, double size, ui::TextAlignment alignment)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::named(font, size));
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::Button> makeImageButton(const char* image, const char* identifier, const char* label)
{
    auto button = std::make_shared<ui::Button>();
    button->setAccessibilityLabel(base::L(label)); // shown by its image alone
    if (auto picture = ui::Image::named(image))
        button->setImage(picture->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    button->setAccessibilityIdentifier(identifier);
    return button;
}

// The search of the loaded period: scope 1 the category, 2 the comments, else both. A comment
// matches when it begins with the text or has a word after a space that begins with it.
data::Predicate searchPredicate(const std::string& text, int scope)
{
    const auto word = " " + text;
    switch (scope) {
    case 1:
        return data::Predicate::format("(category beginswith[c] %@)", { text });
    case 2:
        return data::Predicate::format("(comments beginswith[c] %@) OR (comments contains[c] %@)", { text, word });
    default:
        return data::Predicate::format(
            "(category beginswith[c] %@) OR (comments beginswith[c] %@) OR (comments contains[c] %@)",
            { text, text, word });
    }
}

// The rows' identities in order: what a list of them shows.
std::vector<std::string> identitiesOf(const std::vector<HistoryRow>& rows)
{
    std::vector<std::string> identities;
    identities.reserve(rows.size());
    for (const auto& row : rows)
        identities.push_back(row.identity());
    return identities;
}

} // namespace

HistoryViewController::HistoryViewController()
{
    setTitle(base::L("History"));
}

HistoryViewController::~HistoryViewController() = default;

std::shared_ptr<HistoryViewController> HistoryViewController::self()
{
    return std::static_pointer_cast<HistoryViewController>(shared_from_this());
}

void HistoryViewController::loadView()
{
    std::weak_ptr<HistoryViewController> weak = self();
    setView(std::make_shared<history::detail::LayoutHostView>([weak] {
        if (auto screen = weak.lock(); screen && screen->tableView_)
            screen->layoutViews();
    }));
}

void HistoryViewController::viewDidLoad()
{
    std::weak_ptr<HistoryViewController> weak = self();
    // Out of view, the change is noted and viewWillAppear loads.
    storeRefresher_ = ScreenRefresher(sharedController(), [weak] {
        if (auto screen = weak.lock())
            screen->loadTableView();
    });
    amountFormatter_ = std::make_shared<AmountFormatter>();
    historyCrl_ = std::make_shared<HistoryController>();
    colors_ = transactionrows::iconColors();
    buildViews();
    loaderView_->stopAnimating();
    setColors();
    tableView_->setRowHeight(ui::TableView::kAutomaticDimension);
    tableView_->setEstimatedRowHeight(transactionrows::kEstimatedRowHeight);
}

void HistoryViewController::buildViews()
{
    auto& root = *view();
    std::weak_ptr<HistoryViewController> weak = self();
    auto on = [weak](void (HistoryViewController::*method)()) {
        return [weak, method](ui::Control&) {
            if (auto screen = weak.lock())
                ((*screen).*method)();
        };
    };

    navBarContainerView_ = std::make_shared<ui::View>();
    accountNameLabel_ = makeLabel("Avenir-Heavy", 18, ui::TextAlignment::Left);
    accountBalanceLabel_ = makeLabel("Avenir-Medium", 15, ui::TextAlignment::Left);
    accSelectionBtn_ = makeImageButton("more_dots", "history.account", "Select Account");
    accSelectionBtn_->addAction(
        on(&HistoryViewController::accountSelectionViewButtonTapped), ui::ControlEvents::TouchUpInside);
    for (const auto& part :
        std::initializer_list<std::shared_ptr<ui::View>> { accountNameLabel_, accountBalanceLabel_, accSelectionBtn_ })
        navBarContainerView_->addSubview(part);

    dateContainerView_ = std::make_shared<ui::View>();
    historyDateLabel_ = makeLabel("Avenir-Heavy", 17, ui::TextAlignment::Center);
    filterBtn_ = std::make_shared<ui::Button>();
    filterBtn_->setAccessibilityIdentifier("history.filter");
    filterBtn_->addAction(on(&HistoryViewController::filterButtonTapped), ui::ControlEvents::TouchUpInside);
    prevDateBtn_ = makeImageButton("back", "history.previous", "Previous");
    prevDateBtn_->addAction(on(&HistoryViewController::previousDateTapped), ui::ControlEvents::TouchUpInside);
    nextDateBtn_ = makeImageButton("rightArrow_mo", "history.next", "Next");
    nextDateBtn_->addAction(on(&HistoryViewController::nextDateTapped), ui::ControlEvents::TouchUpInside);
    for (const auto& part :
        std::initializer_list<std::shared_ptr<ui::View>> { historyDateLabel_, filterBtn_, prevDateBtn_, nextDateBtn_ })
        dateContainerView_->addSubview(part);

    totalIncExpView_ = std::make_shared<ui::View>();
    totalIncExpView_->layer().setShadowColor(ui::Color::black());
    totalIncExpView_->layer().setShadowOffset({ 0, 3 });
    totalIncExpView_->layer().setShadowRadius(3);
    totalIncExpView_->layer().setShadowOpacity(0.1);
    totalIncExpView_->layer().setCornerRadius(5);
    incomeLabel_ = makeLabel("Avenir-Medium", 14, ui::TextAlignment::Center);
    incomeLabel_->setText(base::L("Income"));
    expenseLabel_ = makeLabel("Avenir-Medium", 14, ui::TextAlignment::Center);
    expenseLabel_->setText(base::L("Expense"));
    totalIncomeLabel_ = makeLabel("Avenir-Heavy", 17, ui::TextAlignment::Center);
    totalExpenseLabel_ = makeLabel("Avenir-Heavy", 17, ui::TextAlignment::Center);
    totalIncomeCountLabel_ = makeLabel("Avenir-Book", 12, ui::TextAlignment::Center);
    totalExpenseCountLabel_ = makeLabel("Avenir-Book", 12, ui::TextAlignment::Center);
    for (const auto& label : { totalIncomeLabel_, totalExpenseLabel_ }) {
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.5);
    }
    for (const auto& part : { incomeLabel_, expenseLabel_, totalIncomeLabel_, totalExpenseLabel_,
             totalIncomeCountLabel_, totalExpenseCountLabel_ })
        totalIncExpView_->addSubview(part);

    searchBar_ = std::make_shared<ui::SearchBar>();
    searchBar_->setPlaceholder(base::L("Search"));
    searchBar_->setScopeButtonTitles({ base::L("All"), base::L("Category"), base::L("Comments") });
    searchBar_->setShowsScopeBar(false);
    searchBar_->setShowsCancelButton(false);
    searchBar_->setDelegate(weak);
    searchBar_->setAccessibilityIdentifier("history.search");

    tableView_ = std::make_shared<ui::TableView>();
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->registerCellClass(
        HistorySwipeTableViewCell::kReuseIdentifier, [] { return std::make_shared<HistorySwipeTableViewCell>(); });
    tableView_->setDataSource(weak);
    tableView_->setDelegate(weak);
    tableView_->setAccessibilityIdentifier("history.table");
    tableView_->setAccessibilityLabel(base::L("Transactions"));
    noResultsLabel_ = std::make_shared<NoResultsLabel>();
    noResultsLabel_->setHidden(true);
    tableView_->setBackgroundView(noResultsLabel_);

    loaderView_ = std::make_shared<ui::ActivityIndicatorView>();
    loaderView_->setHidesWhenStopped(true);

    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>> {
             tableView_, navBarContainerView_, dateContainerView_, totalIncExpView_, searchBar_, loaderView_ })
        root.addSubview(part);
    layoutViews();
}

void HistoryViewController::sizeSearchBar()
{
    // The scope bar came or went: the field and the rows under it move.
    view()->setNeedsLayout();
}

void HistoryViewController::layoutViews()
{
    const auto bounds = view()->bounds();
    const double width = bounds.size.width;
    double y = 0;
    navBarContainerView_->setFrame({ 0, y, width, kNavBarHeight });
    accountNameLabel_->setFrame({ 16, 8, width - 32 - kButtonSize, 26 });
    accountBalanceLabel_->setFrame({ 16, 34, width - 32 - kButtonSize, 22 });
    accSelectionBtn_->setFrame(
        { width - kButtonSize - 8, (kNavBarHeight - kButtonSize) / 2, kButtonSize, kButtonSize });
    y += kNavBarHeight;
    dateContainerView_->setFrame({ 0, y, width, kDateBarHeight });
    prevDateBtn_->setFrame({ 8, (kDateBarHeight - kButtonSize) / 2, kButtonSize, kButtonSize });
    nextDateBtn_->setFrame({ width - 8 - kButtonSize, (kDateBarHeight - kButtonSize) / 2, kButtonSize, kButtonSize });
    historyDateLabel_->setFrame({ 8 + kButtonSize, 0, width - 2 * (8 + kButtonSize), kDateBarHeight });
    filterBtn_->setFrame(historyDateLabel_->frame());
    y += kDateBarHeight + kMargin;
    const double totalsWidth = width - 2 * kMargin;
    totalIncExpView_->setFrame({ kMargin, y, totalsWidth, kTotalsHeight });
    const double half = totalsWidth / 2;
    incomeLabel_->setFrame({ 0, 6, half, 20 });
    expenseLabel_->setFrame({ half, 6, half, 20 });
    totalIncomeLabel_->setFrame({ 8, 26, half - 16, 24 });
    totalExpenseLabel_->setFrame({ half + 8, 26, half - 16, 24 });
    totalIncomeCountLabel_->setFrame({ 0, 50, half, 16 });
    totalExpenseCountLabel_->setFrame({ half, 50, half, 16 });
    y += kTotalsHeight + kMargin / 2;
    // The search field stays above the rows, in sight without a drag, as a desktop user expects.
    const double searchHeight = searchBar_->sizeThatFits({ width, 0 }).height;
    searchBar_->setFrame({ 0, y, width, searchHeight });
    y += searchHeight;
    tableView_->setFrame({ 0, y, width, std::max(0.0, bounds.size.height - y) });
    loaderView_->setFrame({ (width - 40) / 2, y + 40, 40, 40 });
}

void HistoryViewController::setColors()
{
    auto& config = AppThemeConfig::instance();
    const auto theme = config.getTheme();
    const auto& background = theme->bg_color_set_;
    const auto& foreground = theme->fg_color_set_;
    view()->setBackgroundColor(background.non_text_bg_color_);
    tableView_->setBackgroundColor(background.non_text_bg_color_);
    noResultsLabel_->setColors();
    for (const auto& bar : { navBarContainerView_, dateContainerView_, totalIncExpView_ })
        bar->setBackgroundColor(background.text_bg_color_);
    for (const auto& label : { accountNameLabel_, incomeLabel_, expenseLabel_, totalExpenseLabel_ })
        label->setTextColor(foreground.text_font_color_);
    historyDateLabel_->setTextColor(foreground.theme_font_color_);
    // The fixed green and grey, as dark (or light) as they need to be to read on the bars.
    totalIncomeLabel_->setTextColor(readableTextColor(background.text_bg_color_, kIncomeGreen));
    accountBalanceLabel_->setTextColor(readableTextColor(background.text_bg_color_, kBalanceGrey));
    for (const auto& button : { accSelectionBtn_, prevDateBtn_, nextDateBtn_ })
        button->setTintColor(foreground.theme_font_color_);
    searchBar_->setTintColor(foreground.theme_font_color_);
    searchBar_->setBackgroundColor(ui::Color::clear());
    searchBar_->setBarTintColor(background.text_bg_color_);
    for (const auto& label : { totalIncomeCountLabel_, totalExpenseCountLabel_ })
        label->setTextColor(foreground.detail_text_font_color_);
    loaderView_->setColor(foreground.theme_font_color_);
    loaderView_->setBackgroundColor(background.non_text_bg_color_);
}

void HistoryViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    appearing_ = true;
    setColors();
    if (auto root = rootViewCtrl_.lock())
        selectedAccount_ = root->defaultAccount();
    selectedAmountFormatter_ = selectedAccount_ ? amountFormatter_->getNumberFormatter(selectedAccount_) : nullptr;
    accountNameLabel_->setText(selectedAccount_ ? selectedAccount_->text("name") : std::string());
    // Back in view (a tab switch, a screen closed over it), the rows are read again only when
    // what they show may have changed meanwhile: a save, another account, period or theme.
    if (!storeRefresher_.redrawIfStale()) {
        if (!holdsCurrentRows())
            loadTableView();
        else if (!shownTrace_.empty())
            base::trace(shownTrace_);
    }
    setNextButton();
}

bool HistoryViewController::LoadedFor::operator==(const LoadedFor& other) const
{
    return account.lock() == other.account.lock() && date == other.date && kind == other.kind
        && theme.lock() == other.theme.lock() && upcoming == other.upcoming;
}

HistoryViewController::LoadedFor HistoryViewController::loadingFor() const
{
    auto& filter = FilterOptions::instance();
    return { selectedAccount_, filter.date_(), filter.type_(), AppThemeConfig::instance().getTheme(),
        StorePreferences::canShowUpcomingTransactions() };
}

bool HistoryViewController::holdsCurrentRows() const
{
    if (!loadedFor_ || !(*loadedFor_ == loadingFor()))
        return false;
    // A load on its way reads what the screen would read now.
    if (isLoading())
        return true;
    return !changesAt_ || base::Clock::now() < *changesAt_;
}

void HistoryViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
}

bool HistoryViewController::performCancelAction()
{
    if (!isSearchActive_)
        return false;
    searchBarCancelButtonClicked(*searchBar_);
    return true;
}

void HistoryViewController::focusSearchField()
{
    // A tab never shown has not made its views yet.
    loadViewIfNeeded();
    if (!searchBar_)
        return;
    auto& field = searchBar_->searchTextField();
    if (field.isFirstResponder() || field.becomeFirstResponder())
        field.setSelectedRange({ 0, field.text().size() });
}

void HistoryViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    appearing_ = false;
    auto& shortcuts = PurseAppShortcuts::instance();
    if (!shortcuts.appLaunchedWithShortcut())
        return;
    if (shortcuts.getAppShortcutType() == std::optional<std::string>("searchType")) {
        isSearchActive_ = true;
        searchBar_->searchTextField().becomeFirstResponder();
        shortcuts.setAppLaunchedWithShortcut(false);
        shortcuts.setAppShortcutType(std::nullopt);
    } else {
        isSearchActive_ = false;
    }
}

HistoryListing HistoryViewController::fetchListing(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int filterType) const
{
    return HistoryController::getHistoryListing(account, date, filterType);
}

namespace {

// How long a load may keep the screen's next frame waiting for its answer: a quick answer goes
// on screen with the frame that shows the screen (a tab switch is one frame, with no loader
// flashing); a slower one shows the loader and arrives later.
constexpr auto kHistoryQuickAnswer = std::chrono::milliseconds(30);
// Main thread only: see setQuickAnswerWaitForTesting.
std::optional<std::chrono::milliseconds> quickAnswerWaitForTesting;

// The answer of one load, handed from the background thread that fetches it.
struct HistoryAnswer {
    std::mutex mutex;
    std::condition_variable arrived;
    std::shared_ptr<HistoryListing> listing; // under `mutex`
    bool installed = false; // main thread only: installed while the frame waited
};

} // namespace

std::chrono::milliseconds HistoryViewController::quickAnswerWait() const
{
    return quickAnswerWaitForTesting.value_or(kHistoryQuickAnswer);
}

void HistoryViewController::setQuickAnswerWaitForTesting(std::optional<std::chrono::milliseconds> wait)
{
    quickAnswerWaitForTesting = wait;
}

void HistoryViewController::loadTableView()
{
    if (!isViewLoaded())
        return;
    loadedFor_ = loadingFor();
    const auto generation = ++loadGeneration_;
    ++loadsInFlight_;
    auto answer = std::make_shared<HistoryAnswer>();
    auto& filter = FilterOptions::instance();
    std::weak_ptr<HistoryViewController> weak = self();
    base::Dispatch::global().async(
        [weak, generation, answer, account = selectedAccount_, date = filter.date_(), kind = filter.type_()] {
            auto screen = weak.lock();
            if (!screen)
                return;
            // The categories are read here too, once after a change, so that configuring the rows
            // on the main thread asks the store nothing.
            CategoryCache::shared().load();
            auto listing = std::make_shared<HistoryListing>(screen->fetchListing(account, date, kind));
            screen.reset(); // the screen may end while the answer waits for the main queue
            {
                std::lock_guard lock(answer->mutex);
                answer->listing = listing;
            }
            answer->arrived.notify_all();
            base::Dispatch::main().async([weak, generation, listing, answer] {
                auto screen = weak.lock();
                if (!screen)
                    return;
                --screen->loadsInFlight_;
                // A later load was asked for meanwhile: its answer, not this one, belongs on screen.
                if (generation != screen->loadGeneration_ || answer->installed)
                    return;
                screen->install(*listing);
            });
        });
    std::shared_ptr<HistoryListing> quick;
    {
        std::unique_lock lock(answer->mutex);
        if (answer->arrived.wait_for(lock, quickAnswerWait(), [&] { return answer->listing != nullptr; }))
            quick = answer->listing;
    }
    if (!quick) {
        loaderView_->startAnimating();
        return;
    }
    answer->installed = true;
    install(*quick);
}

void HistoryViewController::install(const HistoryListing& listing)
{
    // The rows on show before, when the same account and period come again (a save elsewhere, a
    // return to the screen): a row not among them was added meanwhile.
    std::set<std::string> shownBefore;
    const bool samePeriod
        = installedAccount_.lock() == selectedAccount_ && installedDate_ == listing.header.historyDate_;
    if (samePeriod) {
        for (const auto& row : listOnShow())
            shownBefore.insert(row.identity());
    }
    installedAccount_ = selectedAccount_;
    installedDate_ = listing.header.historyDate_;
    changesAt_ = listing.changesAt;
    transactionsArr_ = listing.rows;
    if (selectedAccount_ && selectedAmountFormatter_) {
        const auto balance = selectedAccount_->decimal("totalIncome") - selectedAccount_->decimal("totalExpense");
        accountBalanceLabel_->setText(AmountFormatter::amountText(selectedAmountFormatter_.get(), balance));
    } else {
        accountBalanceLabel_->setText({});
    }
    historyDateLabel_->setText(listing.header.historyDate_);
    filterBtn_->setAccessibilityLabel(listing.header.historyDate_);
    totalIncomeLabel_->setText(listing.header.totalIncomeAmount_);
    totalExpenseLabel_->setText(listing.header.totalExpenseAmount_);
    totalIncomeCountLabel_->setText("(" + listing.header.totalIncomeCount_ + ")");
    totalExpenseCountLabel_->setText("(" + listing.header.totalExpenseCount_ + ")");
    // A search on show follows what the period holds now (an edit, an addition, a deletion).
    if (isSearchActive_)
        findSearchResults();
    tableView_->reloadData();
    if (samePeriod && appearing_) {
        // The focus comes back to the screen once it has appeared: the ring's row is known then.
        std::weak_ptr<HistoryViewController> weak = self();
        base::Dispatch::main().async([weak, shownBefore] {
            if (auto screen = weak.lock())
                screen->bringAddedRowIntoSight(shownBefore);
        });
    } else if (samePeriod) {
        bringAddedRowIntoSight(shownBefore);
    }
    shownTrace_ = "History shown: " + listing.header.historyDate_ + ": income " + listing.header.totalIncomeAmount_
        + " (" + listing.header.totalIncomeCount_ + "), expense " + listing.header.totalExpenseAmount_ + " ("
        + listing.header.totalExpenseCount_ + "), rows " + std::to_string(listing.rows.size());
    base::trace(shownTrace_);
    std::weak_ptr<ui::ActivityIndicatorView> loader = loaderView_;
    base::Dispatch::after(0.1, [loader] {
        if (auto view = loader.lock())
            view->stopAnimating();
    });
}

bool HistoryViewController::isRingOnRow()
{
    auto* window = view()->window();
    if (!window || !window->keyboardFocus().isRingShown() || tableView_->keyRowIndex() < 0)
        return false;
    ui::View* focused = window->keyboardFocus().focusedView();
    return focused && (focused == tableView_.get() || focused->isDescendantOfView(tableView_.get()));
}

void HistoryViewController::bringAddedRowIntoSight(const std::set<std::string>& shownBefore)
{
    // A list at its top shows what was added there already; one scrolled away would hide it.
    const double top = -tableView_->adjustedContentInset().top;
    if (tableView_->contentOffset().y <= top + 0.5)
        return;
    const auto& rows = listOnShow();
    const auto added = std::find_if(
        rows.begin(), rows.end(), [&](const HistoryRow& row) { return !shownBefore.contains(row.identity()); });
    if (added == rows.end())
        return;
    // The ring on a row stays in sight: the added row shows only where that row lets it.
    if (isRingOnRow()) {
        tableView_->scrollRowIntoView(tableView_->keyRowIndex());
        return;
    }
    tableView_->scrollRowIntoView(int(added - rows.begin()));
}

const std::vector<HistoryRow>& HistoryViewController::listOnShow() const
{
    return isSearchActive_ ? transactionSearchArr_ : transactionsArr_;
}

void HistoryViewController::setNextButton()
{
    auto& filter = FilterOptions::instance();
    if (auto enabled = historyCrl_->enableButton(filter.date_(), filter.type_()))
        nextDateBtn_->setEnabled(*enabled);
}

void HistoryViewController::nextDateTapped()
{
    // Another period starts at its top, not at the scroll offset of the one left.
    tableView_->setContentOffset({ 0, 0 }, false);
    auto& filter = FilterOptions::instance();
    filter.setHistoryFilterDate(historyCrl_->getNextDate(filter.date_(), filter.type_()));
    loadTableView();
    setNextButton();
}

void HistoryViewController::previousDateTapped()
{
    // Another period starts at its top, not at the scroll offset of the one left.
    tableView_->setContentOffset({ 0, 0 }, false);
    auto& filter = FilterOptions::instance();
    filter.setHistoryFilterDate(historyCrl_->getPrevDate(filter.date_(), filter.type_()));
    loadTableView();
    setNextButton();
}

void HistoryViewController::filterButtonTapped()
{
    auto* top = Constants::currentTopViewController();
    auto host = top && top->isViewLoaded() ? top->view() : view();
    const auto size = host->bounds().size;
    auto popup = HistoryFilterView::create({ 0, 0, size.width, size.height }, FilterOptions::instance().type_());
    popup->setFilterDelegate_(self());
    ui::presentOverlay(*host, popup);
    base::trace("History kinds shown");
}

void HistoryViewController::didFilterTypeSelected(int filterType)
{
    loaderView_->startAnimating();
    FilterOptions::instance().setHistoryFilterType(filterType);
    if (filterType == All) {
        prevDateBtn_->setEnabled(false);
        nextDateBtn_->setEnabled(false);
    } else {
        prevDateBtn_->setEnabled(true);
        setNextButton();
    }
    loadTableView();
}

void HistoryViewController::accountSelectionViewButtonTapped()
{
    if (auto delegate = delegate_.lock())
        delegate->historyViewControllerSelectAccount(*this, selectedAccount_);
}

void HistoryViewController::didAccountSelected(const std::shared_ptr<AccountRecord>& account)
{
    selectedAccount_ = account;
    selectedAmountFormatter_ = account ? amountFormatter_->getNumberFormatter(account) : nullptr;
    accountNameLabel_->setText(account ? account->text("name") : std::string());
    loadTableView();
}

int HistoryViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return int(listOnShow().size());
}

std::string HistoryViewController::identityForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto& rows = listOnShow();
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= rows.size())
        return {};
    return rows[std::size_t(indexPath.row)].identity();
}

std::shared_ptr<ui::TableViewCell> HistoryViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<HistorySwipeTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(HistorySwipeTableViewCell::kReuseIdentifier));
    const auto& row = listOnShow().at(std::size_t(indexPath.row));
    // A left swipe past the first trigger asks, as every delete does, before the row this cell
    // shows goes.
    std::weak_ptr<HistoryViewController> weak = self();
    transactionrows::configure(*cell, row, indexPath.row, colors_, selectedAmountFormatter_, self(), [weak, row] {
        if (auto screen = weak.lock())
            screen->confirmDeletion(row);
    });
    return cell;
}

void HistoryViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    searchBar_->searchTextField().resignFirstResponder();
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= listOnShow().size())
        return;
    selectedRow_ = listOnShow()[std::size_t(indexPath.row)];
    auto rect = tableView.convertRect(tableView.rectForRowAtIndexPath(indexPath), tableView.superview());
    rect.origin.y += 64;
    if (auto delegate = delegate_.lock())
        delegate->historyViewControllerOpenRow(*this, *selectedRow_, rect, !selectedRow_->isIncome());
}

void HistoryViewController::scrollViewWillBeginDragging(ui::ScrollView&)
{
    searchBar_->searchTextField().resignFirstResponder();
}

void HistoryViewController::didDeleteTapped()
{
    if (selectedRow_)
        confirmDeletion(*selectedRow_);
}

void HistoryViewController::didDeleteBtnTapped(int row)
{
    if (row < 0 || std::size_t(row) >= listOnShow().size())
        return;
    // The row is captured now: whatever a reload does to the list before the answer, the answer
    // applies to this transaction.
    confirmDeletion(listOnShow()[std::size_t(row)]);
}

void HistoryViewController::confirmDeletion(const HistoryRow& row)
{
    transactionrows::askToDelete(self(), row, &HistoryViewController::tableView_);
}

void HistoryViewController::deleteRecordFromTableView(const HistoryRow& row)
{
    if (row.isGone()) {
        // Deleted elsewhere meanwhile: nothing to delete, and the list catches up.
        loadTableView();
        return;
    }
    transactionrows::deleteFromStore(self(), row, &HistoryViewController::loadTableView);
    const bool searching = isSearchActive_;
    const auto shownIndex = transactionrows::removeRow(searching ? transactionSearchArr_ : transactionsArr_, row);
    // The other list must not keep the row either, or it would come back when search ends.
    (void)transactionrows::removeRow(searching ? transactionsArr_ : transactionSearchArr_, row);
    if (shownIndex)
        transactionrows::deleteTableRow(*tableView_, *shownIndex);
    transactionrows::loadAgainAfterDeletion(self());
}

void HistoryViewController::updateSearchResults()
{
    showSearchResults(identitiesOf(listOnShow()));
}

void HistoryViewController::showSearchResults(const std::vector<std::string>& shownBefore)
{
    findSearchResults();
    // The same rows (nothing typed yet finds every row) leave the list, its scroll and its ring as
    // they are: a list read again would measure its rows anew and move them.
    if (identitiesOf(transactionSearchArr_) != shownBefore)
        tableView_->reloadData();
}

void HistoryViewController::findSearchResults()
{
    const auto predicate = searchPredicate(searchBar_->text(), searchBar_->selectedScopeButtonIndex());
    transactionSearchArr_.clear();
    for (const auto& row : transactionsArr_) {
        const bool matches = predicate.evaluate([&row](std::string_view key) -> data::Value {
            if (key == "category")
                return row.category();
            if (key == "comments")
                return row.comments();
            return {};
        });
        if (matches)
            transactionSearchArr_.push_back(row);
    }
    noResultsLabel_->setHidden(!transactionSearchArr_.empty() || searchBar_->text().empty());
    base::trace("History search \"" + searchBar_->text() + "\": rows " + std::to_string(transactionSearchArr_.size()));
}

void HistoryViewController::searchBarTextDidBeginEditing(ui::SearchBar& bar)
{
    base::trace("History search editing");
    const auto shownBefore = identitiesOf(listOnShow());
    isSearchActive_ = true;
    bar.setShowsScopeBar(true);
    sizeSearchBar();
    bar.setShowsCancelButton(true, true);
    showSearchResults(shownBefore);
}

void HistoryViewController::searchBarTextDidEndEditing(ui::SearchBar& bar)
{
    if (isSearchActive_)
        return;
    bar.setShowsScopeBar(false);
    bar.setShowsCancelButton(false, true);
    sizeSearchBar();
}

void HistoryViewController::searchBarTextDidChange(ui::SearchBar&, const std::string&)
{
    updateSearchResults();
}

void HistoryViewController::searchBarSelectedScopeButtonIndexDidChange(ui::SearchBar&, int)
{
    updateSearchResults();
}

void HistoryViewController::searchBarKeysDidLeave(ui::SearchBar& bar)
{
    // Passing through the field on the way round the screen starts no search; a typed search stays.
    if (!isSearchActive_ || !bar.text().empty())
        return;
    // Nothing was typed, so the rows on show are the period's own: the list stays as it is, with
    // its ring and its scroll, and the store is not asked again. A load here would answer after
    // the next key and could take the ring's row away.
    const bool sameRows = identitiesOf(transactionSearchArr_) == identitiesOf(transactionsArr_);
    isSearchActive_ = false;
    transactionSearchArr_.clear();
    noResultsLabel_->setHidden(true);
    searchBarTextDidEndEditing(bar);
    if (!sameRows)
        tableView_->reloadData();
    base::trace("History search ended");
}

void HistoryViewController::searchBarCancelButtonClicked(ui::SearchBar& bar)
{
    isSearchActive_ = false;
    bar.setText("");
    transactionSearchArr_.clear();
    noResultsLabel_->setHidden(true);
    bar.searchTextField().resignFirstResponder();
    // Editing may have ended before the cancel (a drag): hide the scope bar and cancel button now.
    searchBarTextDidEndEditing(bar);
    tableView_->setContentOffset({ 0, 0 }, true);
    loadTableView();
    base::trace("History search cancelled");
}
