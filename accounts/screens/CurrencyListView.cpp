#include "accounts/screens/CurrencyListView.h"

#include <algorithm>

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include "accounts/screens/AccountSummaryManager.h"
#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/PopupLayout.h"
#include "interface/TextContrast.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/accounts/AccountScreenParts.h"
#include "interface/accounts/PickerTick.h"
#include "store/AccountManager.h"

namespace {
using accountparts::addPopupFrame;
using accountparts::makeTextButton;
using accountparts::theme;
using accountparts::whileAlive;

constexpr const char* kCellIdentifier = "kCellIdentifier";
constexpr double kNameHeight = 30;
constexpr double kSearchHeight = 44;
constexpr double kCurrencyMargin = 20;
constexpr double kTopMargin = 60;
// The panel stays phone-wide on a tablet.
constexpr double kCurrencyMaximumPanelWidth = 500;
// The tick beside the chosen currency.

std::string lowered(std::string text)
{
    for (auto& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

} // namespace

std::shared_ptr<CurrencyListView> CurrencyListView::make(
    const ui::Rect& frame, const std::shared_ptr<AccountRecord>& account, std::weak_ptr<AppFrame> root)
{
    auto view = std::make_shared<CurrencyListView>(frame);
    view->account_ = account;
    view->rootViewCtrl_ = std::move(root);
    view->build();
    view->openInAnimation();
    return view;
}

CurrencyListView::CurrencyListView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void CurrencyListView::build()
{
    auto self = std::static_pointer_cast<CurrencyListView>(sharedView());
    auto frame = addPopupFrame(*this, 10, 20);
    bgView_ = frame.cover;
    popupView_ = frame.card;
    navView_ = frame.titleBar;
    navLabel_ = frame.title;
    navLabel_->setText(base::L("Currency"));
    cancelBtl_ = makeTextButton(
        base::L("Cancel"), "Avenir-Medium", 17, "", whileAlive(self, &CurrencyListView::cancelButtonTapped));
    navView_->addSubview(cancelBtl_);
    accountNameLabel_ = std::make_shared<ui::Label>();
    accountNameLabel_->setFont(ui::Font::named("Avenir-Medium", 16));
    accountNameLabel_->setTextAlignment(gfx::TextAlignment::Center);
    accountNameLabel_->setText(account_ ? base::L(account_->text("name")) : std::string());
    popupView_->addSubview(accountNameLabel_);

    searchBar_ = std::make_shared<ui::SearchBar>();
    searchBar_->setPlaceholder(base::L("Search"));
    searchBar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(self));
    popupView_->addSubview(searchBar_);

    tableView_value_ = std::make_shared<ui::TableView>();
    tableView_value_->setRowHeight(ui::TableView::kAutomaticDimension);
    tableView_value_->setEstimatedRowHeight(40);
    tableView_value_->setAccessibilityIdentifier("CurrencyListView.table");
    tableView_value_->setAccessibilityLabel(navLabel_->text()); // on no titled screen: named as its popup
    tableView_value_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_value_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    popupView_->addSubview(tableView_value_);

    setColors();
    currencyList_ = VXCurrencyList::sharedManager().currencyArr_();
    currencyFilteredList_.clear();
    isSearchActive_ = false;
    tableView_value_->reloadData();
    if (account_) {
        if (auto row = VXCurrencyList::rowForCode(currencyList_, account_->text("currencyCode")))
            scrollToIndex(int(*row));
    }
}

void CurrencyListView::setColors()
{
    const auto current = theme();
    const auto& fg = current->fg_color_set_;
    const auto& bg = current->bg_color_set_;
    navLabel_->setTextColor(fg.text_font_color_);
    navView_->setBackgroundColor(bg.text_bg_color_);
    popupView_->setBackgroundColor(bg.non_text_bg_color_);
    // The account's name stands on the popup's background, in the accent as dark as it must be there.
    accountNameLabel_->setTextColor(readableTextColor(bg.non_text_bg_color_, fg.theme_font_color_));
    cancelBtl_->setTitleColor(fg.theme_font_color_);
    tableView_value_->setBackgroundColor(bg.non_text_bg_color_);
    tableView_value_->setSeparatorColor(bg.non_text_bg_color_);
    tableView_value_->setSectionIndexColor(fg.theme_font_color_);
}

void CurrencyListView::layoutSubviews()
{
    const auto size = bounds().size;
    bgView_->setFrame({ { 0, 0 }, size });
    const double width = std::min(size.width - 2 * kCurrencyMargin, kCurrencyMaximumPanelWidth);
    const double height = std::max(0.0, size.height - 2 * kTopMargin);
    popupView_->setFrame({ { (size.width - width) / 2, kTopMargin }, { width, height } });
    navView_->setFrame({ { 0, 0 }, { width, PopupLayout::kTitleBarHeight } });
    cancelBtl_->setFrame({ { 0, 0 }, { 80, PopupLayout::kTitleBarHeight } });
    navLabel_->setFrame({ { 80, 0 }, { width - 160, PopupLayout::kTitleBarHeight } });
    accountNameLabel_->setFrame({ { 0, PopupLayout::kTitleBarHeight }, { width, kNameHeight } });
    const double searchTop = PopupLayout::kTitleBarHeight + kNameHeight;
    searchBar_->setFrame({ { 0, searchTop }, { width, kSearchHeight } });
    const double tableTop = searchTop + kSearchHeight;
    tableView_value_->setFrame({ { 0, tableTop }, { width, std::max(0.0, height - tableTop) } });
}

const std::vector<CurrencyRecord>& CurrencyListView::shownList() const
{
    return isSearchActive_ ? currencyFilteredList_ : currencyList_;
}

void CurrencyListView::scrollToIndex(int row)
{
    std::weak_ptr<CurrencyListView> weak = std::static_pointer_cast<CurrencyListView>(sharedView());
    base::Dispatch::after(0.3, [weak, row] {
        auto popup = weak.lock();
        if (!popup || row >= popup->tableView_value_->numberOfRowsInSection(0))
            return;
        popup->tableView_value_->scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::None, true);
    });
}

int CurrencyListView::numberOfRowsInSection(ui::TableView&, int)
{
    return int(shownList().size());
}

std::shared_ptr<ui::TableViewCell> CurrencyListView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto current = theme();
    const auto& fg = current->fg_color_set_;
    auto cell = ThemedTableViewCell::dequeue(
        tableView, kCellIdentifier, ui::TableViewCellStyle::Value1, [](ui::TableViewCell& made) {
            made.textLabel().setFont(ui::Font::named("Avenir-Medium", 15));
            made.textLabel().setAdjustsFontSizeToFitWidth(true);
            made.detailTextLabel().setFont(ui::Font::named("Avenir-Book", 15));
        });
    const auto& list = shownList();
    if (indexPath.row < 0 || indexPath.row >= int(list.size()))
        return cell;
    const auto& record = list[std::size_t(indexPath.row)];
    cell->textLabel().setText(record.CurrencyName);
    cell->detailTextLabel().setText(record.CurrencySymbol);
    if (account_ && record.CurrencyCode == account_->text("currencyCode")) {
        cell->textLabel().setTextColor(fg.theme_font_color_);
        cell->detailTextLabel().setTextColor(fg.theme_font_color_);
        cell->setAccessoryView(ThemedTableViewCell::makeTick(fg.theme_font_color_, "CurrencyListView.tick"));
    } else {
        cell->setAccessoryView(nullptr);
    }
    return cell;
}

std::optional<ui::IndexPath> CurrencyListView::indexPathForChosenRow(ui::TableView&)
{
    if (!account_)
        return std::nullopt;
    auto row = VXCurrencyList::rowForCode(shownList(), account_->text("currencyCode"));
    if (!row)
        return std::nullopt;
    return ui::IndexPath::forRow(int(*row), 0);
}

void CurrencyListView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto& list = shownList();
    if (!account_ || closing_ || indexPath.row < 0 || indexPath.row >= int(list.size()))
        return;
    const auto code = list[std::size_t(indexPath.row)].CurrencyCode;
    account_->setValue("currencyCode", code);
    if (auto status = AccountManager().saveAccount(account_); !status.isOk()) {
        base::log("CurrencyListView -> the currency was not saved: " + status.message());
        AccountSummaryManager::showMessage(base::L("The currency could not be changed."));
        tableView.reloadData();
        return;
    }
    base::trace("Currency chosen for the account \"" + account_->text("name") + "\": " + code);
    // The default account's formatter is the app's: it is made again for the new currency.
    if (account_->integer("isDefault") == 1) {
        if (auto root = rootViewCtrl_.lock())
            root->processDefaultAccount();
    }
    tableView.reloadData();
    if (auto delegate = currencyDelegate_.lock())
        delegate->didCurrencySelected();
    closeInAnimation();
}

std::vector<std::string> CurrencyListView::sectionIndexTitlesForTableView(ui::TableView&)
{
    std::vector<std::string> titles;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        titles.emplace_back(1, letter);
    return titles;
}

int CurrencyListView::sectionForSectionIndexTitle(ui::TableView& tableView, const std::string& title, int)
{
    const auto& list = shownList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!title.empty() && !list[i].CurrencyName.empty() && list[i].CurrencyName.front() == title.front()) {
            tableView.scrollToRowAtIndexPath({ 0, int(i) }, ui::TableViewScrollPosition::Top, true);
            break;
        }
    }
    return -1;
}

bool CurrencyListView::searchBarShouldBeginEditing(ui::SearchBar& bar)
{
    bar.setShowsCancelButton(true, true);
    return true;
}

bool CurrencyListView::searchBarShouldEndEditing(ui::SearchBar& bar)
{
    bar.setShowsCancelButton(false, true);
    return true;
}

void CurrencyListView::searchBarSearchButtonClicked(ui::SearchBar& bar)
{
    bar.searchTextField().resignFirstResponder();
}

void CurrencyListView::searchBarCancelButtonClicked(ui::SearchBar& bar)
{
    isSearchActive_ = false;
    bar.searchTextField().resignFirstResponder();
    tableView_value_->reloadData();
}

void CurrencyListView::searchBarTextDidChange(ui::SearchBar&, const std::string& text)
{
    isSearchActive_ = true;
    const auto wanted = lowered(text);
    currencyFilteredList_.clear();
    for (const auto& record : VXCurrencyList::sharedManager().currencyArr_()) {
        const auto name = lowered(record.CurrencyName);
        if (name.rfind(wanted, 0) == 0 || name.find(" " + wanted) != std::string::npos)
            currencyFilteredList_.push_back(record);
    }
    tableView_value_->reloadData();
}

void CurrencyListView::doneButtonTapped()
{
    closeInAnimation();
}

void CurrencyListView::cancelButtonTapped()
{
    closeInAnimation();
}

void CurrencyListView::openInAnimation()
{
    popupView_->setAlpha(0);
    popupView_->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
    bgView_->setBackgroundColor(ui::Color::clear());
    const auto backdrop = accountparts::popupBackdrop();
    std::weak_ptr<CurrencyListView> weak = std::static_pointer_cast<CurrencyListView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 0.8, 0.8, ui::AnimationOptions::CurveLinear, [weak, backdrop] {
        if (auto popup = weak.lock()) {
            popup->popupView_->setAlpha(1);
            popup->popupView_->setTransform(ui::AffineTransform::identity());
            popup->bgView_->setBackgroundColor(backdrop);
        }
    });
}

void CurrencyListView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    auto self = std::static_pointer_cast<CurrencyListView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 1.0, 0.8, ui::AnimationOptions::CurveEaseInOut,
        [self] {
            self->popupView_->setAlpha(0);
            self->popupView_->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
            self->bgView_->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) { self->removeFromSuperview(); });
}
