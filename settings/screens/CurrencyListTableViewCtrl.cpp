#include "settings/screens/CurrencyListTableViewCtrl.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/Constants.h"
#include "interface/MessageAlert.h"
#include "interface/ThemedTableViewCell.h"
#include "settings/screens/SettingsScreenStyle.h"
#include "store/AccountManager.h"

namespace {

constexpr int kNameTag = 1;
constexpr int kSymbolTag = 2;
constexpr double kSearchHeight = 44;
constexpr double kTableTop = 10;

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

ui::Rect nameFrame(double width)
{
    return { { 10, 0 }, { width - 120, CurrencyListTableViewCtrl::kRowHeight } };
}

ui::Rect symbolFrame(double width)
{
    return { { width - 130, 0 }, { 80, CurrencyListTableViewCtrl::kRowHeight } };
}

} // namespace

std::vector<CurrencyRecord> CurrencyListTableViewCtrl::filterCurrencies(
    const std::vector<CurrencyRecord>& list, const std::string& text)
{
    auto needle = lowered(text);
    auto wordNeedle = " " + needle;
    std::vector<CurrencyRecord> found;
    for (const auto& record : list) {
        auto name = lowered(record.CurrencyName);
        if (name.starts_with(needle) || name.find(wordNeedle) != std::string::npos)
            found.push_back(record);
    }
    return found;
}

int CurrencyListTableViewCtrl::rowForIndexLetter(const std::vector<CurrencyRecord>& list, const std::string& letter)
{
    auto key = lowered(letter);
    int count = int(list.size());
    int target = count;
    // The first row is never compared: it is the table's pinned first currency.
    for (int row = 1; row < count; ++row) {
        if (lowered(list[size_t(row)].CurrencyName) > key) {
            target = row;
            break;
        }
    }
    return std::min(target, count - 1);
}

const std::vector<CurrencyRecord>& CurrencyListTableViewCtrl::currentList() const
{
    return filter_ ? currencyFilterArr_ : VXCurrencyList::sharedManager().currencyArr_();
}

void CurrencyListTableViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    setTitle(base::L("Select Currency - %@", { account_ ? account_->text("name") : "" }));
    filter_ = false;

    auto self = std::static_pointer_cast<CurrencyListTableViewCtrl>(sharedController());
    double width = view()->bounds().size.width;
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 0 }, { width, std::floor(view()->bounds().size.height - 64) } },
        ui::TableViewStyle::InsetGrouped);
    SettingsScreenStyle::styleTable(*tableView_);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));

    searchBar_ = std::make_shared<ui::SearchBar>(ui::Rect { { 0, 0 }, { width, kSearchHeight } });
    searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
    searchBar_->setShowsCancelButton(false);
    searchBar_->setBarTintColor(theme->bg_color_set_.non_text_bg_color_);
    searchBar_->layer().setBorderColor(theme->bg_color_set_.non_text_bg_color_);
    searchBar_->layer().setBorderWidth(1);
    searchBar_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    // Above the list and always in sight, as in the account's own currency popup: the first
    // stop, and typed letters search at once.
    view()->addSubview(searchBar_);
    view()->addSubview(tableView_);

    std::weak_ptr<CurrencyListTableViewCtrl> weak = self;
    SettingsScreenStyle::addBackButton(*this, 5, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
}

void CurrencyListTableViewCtrl::viewWillAppear(bool)
{
    if (!indexView_) {
        auto self = std::static_pointer_cast<CurrencyListTableViewCtrl>(sharedController());
        indexView_ = std::make_shared<ui::SectionIndexBar>(view()->bounds());
        indexView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        indexView_->setDataSource(std::weak_ptr<ui::SectionIndexBarDataSource>(self));
        indexView_->setTitleColor(ui::Color::orange());
        indexView_->setTouchedTitleColor(ui::Color::black());
        view()->addSubview(indexView_);
    }
    updateView();
    // The search field heads the screen and the list fills the rest; its last currency scrolls
    // clear of a tab bar the screen lies under.
    const auto bounds = view()->bounds();
    searchBar_->setFrame(ui::Rect { { 0, 0 }, { bounds.size.width, kSearchHeight } });
    const double tableTop = kSearchHeight + kTableTop;
    tableView_->setFrame(
        ui::Rect { { 0, tableTop }, { bounds.size.width, std::max(0.0, bounds.size.height - tableTop) } });
    auto insets = tableView_->contentInset();
    insets.bottom = Constants::bottomCoveredIn(*this);
    tableView_->setContentInset(insets);
    tableView_->reloadData();
    // The account's currency shows in the middle of the list the first time.
    if (auto chosen = indexPathForChosenRow(*tableView_); chosen && !appeared_)
        tableView_->scrollToRowAtIndexPath(*chosen, ui::TableViewScrollPosition::Middle, false);
    appeared_ = true;
}

void CurrencyListTableViewCtrl::updateView()
{
    if (isDefault_) {
        if (auto account = AccountManager().getDefaultAccount())
            account_ = account;
    }
    tableView_->reloadData();
}

void CurrencyListTableViewCtrl::backButtonTapped()
{
    SettingsScreenStyle::popScreen(*this);
}

void CurrencyListTableViewCtrl::fillTableData()
{
    tableView_->reloadData();
}

int CurrencyListTableViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return int(currentList().size());
}

std::optional<double> CurrencyListTableViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> CurrencyListTableViewCtrl::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto theme = AppThemeConfig::instance().getTheme();
    // The rows are framed by the list's own width (the tablet's pane is narrower than the app),
    // so that the symbols end clear of the A-Z index at its right edge.
    double width = table.bounds().size.width;
    auto cell
        = ThemedTableViewCell::dequeue(table, "Cell", ui::TableViewCellStyle::Value1, [&](ui::TableViewCell& made) {
              auto name = std::make_shared<ui::Label>(nameFrame(width));
              name->setTag(kNameTag);
              name->setFont(ui::Font::named("Avenir-Medium", 15));
              name->setHighlightedTextColor(theme->bg_color_set_.non_text_bg_color_);
              made.contentView().addSubview(name);
              auto symbol = std::make_shared<ui::Label>(symbolFrame(width));
              symbol->setTag(kSymbolTag);
              symbol->setFont(ui::Font::named("Avenir-Book", 15));
              symbol->setTextAlignment(ui::TextAlignment::Right);
              symbol->setHighlightedTextColor(theme->bg_color_set_.non_text_bg_color_);
              made.contentView().addSubview(symbol);
          });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    const auto& record = currentList().at(size_t(indexPath.row));
    auto* name = static_cast<ui::Label*>(cell->contentView().viewWithTag(kNameTag));
    auto* symbol = static_cast<ui::Label*>(cell->contentView().viewWithTag(kSymbolTag));
    name->setFrame(nameFrame(width));
    symbol->setFrame(symbolFrame(width));
    name->setText(record.CurrencyName);
    symbol->setText(record.CurrencySymbol);
    bool current = account_ && record.CurrencyCode == account_->text("currencyCode");
    if (current) {
        cell->setAccessoryView(
            ThemedTableViewCell::makeTick(theme->fg_color_set_.theme_font_color_, "CurrentCurrencyTick"));
        name->setTextColor(theme->fg_color_set_.theme_font_color_);
        symbol->setTextColor(theme->fg_color_set_.theme_font_color_);
    } else {
        cell->setAccessoryView(nullptr);
        name->setTextColor(theme->fg_color_set_.text_font_color_);
        symbol->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    }
    return cell;
}

std::optional<ui::IndexPath> CurrencyListTableViewCtrl::indexPathForChosenRow(ui::TableView&)
{
    if (!account_)
        return std::nullopt;
    auto row = VXCurrencyList::rowForCode(currentList(), account_->text("currencyCode"));
    if (!row)
        return std::nullopt;
    return ui::IndexPath::forRow(int(*row), 0);
}

void CurrencyListTableViewCtrl::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto self = sharedController();
    auto code = currentList().at(size_t(indexPath.row)).CurrencyCode;
    auto root = rootViewCtrl_.lock();
    auto defaultAccount = isDefault_ && root ? root->defaultAccount() : nullptr;
    for (const auto& account : { defaultAccount, account_ }) {
        if (account)
            account->setValue("currencyCode", code);
    }
    // The accounts share one context: one save stores both, and a failed one undoes both.
    const auto saved = defaultAccount || account_ ? AccountManager().saveAccount(account_ ? account_ : defaultAccount)
                                                  : base::Status();
    if (root && defaultAccount)
        root->processDefaultAccount();
    table.reloadData();
    if (!saved) {
        base::log("The account's currency could not be saved: " + saved.message());
        MessageAlert::present(*this, "", base::L("The currency could not be saved. Please try again."));
        return;
    }
    const auto& chosenFor = account_ ? account_ : defaultAccount;
    if (chosenFor)
        base::trace("Currency chosen for the account \"" + chosenFor->text("name") + "\": " + code);
    if (auto* navigation = navigationController())
        (void)navigation->popViewControllerAnimated(true);
}

void CurrencyListTableViewCtrl::searchBarTextDidChange(ui::SearchBar&, const std::string& text)
{
    filter_ = true;
    currencyFilterArr_ = filterCurrencies(VXCurrencyList::sharedManager().currencyArr_(), text);
    fillTableData();
}

void CurrencyListTableViewCtrl::searchBarSearchButtonClicked(ui::SearchBar& bar)
{
    (void)bar.resignFirstResponder();
}

void CurrencyListTableViewCtrl::searchBarCancelButtonClicked(ui::SearchBar& bar)
{
    filter_ = false;
    (void)bar.resignFirstResponder();
    fillTableData();
}

std::vector<std::string> CurrencyListTableViewCtrl::sectionIndexTitles(ui::SectionIndexBar&)
{
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.emplace_back(1, c);
    return letters;
}

void CurrencyListTableViewCtrl::sectionIndexBarDidSelectTitle(ui::SectionIndexBar&, const std::string& title, int index)
{
    const auto& list = currentList();
    if (index < 0 || list.empty())
        return;
    tableView_->scrollToRowAtIndexPath(
        ui::IndexPath { 0, rowForIndexLetter(list, title) }, ui::TableViewScrollPosition::Top, true);
}
