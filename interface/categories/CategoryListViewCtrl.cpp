#include "interface/categories/CategoryListViewCtrl.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include "interface/AppThemeConfig.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/categories/CategoryGrid.h"
#include "interface/categories/CategoryLists.h"
#include "interface/pickers/EntryBackButton.h"

namespace {

constexpr const char* kCellIdentifier = "Cell";
constexpr int kNameLabelTag = 1;
constexpr double kBottomInset = 100;
constexpr double kSearchEditingTopInset = 28;

std::shared_ptr<ui::View> tickView(ui::Color tint)
{
    auto image = ui::Image::named("tick_icon");
    auto tick = std::make_shared<ui::ImageView>(
        image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    tick->setFrame({ { 0, 0 }, { 24, 24 } });
    tick->setTintColor(tint);
    tick->setAccessibilityIdentifier("CategoryList.tick");
    return tick;
}

} // namespace

CategoryListViewCtrl::CategoryListViewCtrl(bool isExpense)
    : isExpense_(isExpense)
{
}

std::shared_ptr<CategoryListViewCtrl> CategoryListViewCtrl::self()
{
    return std::static_pointer_cast<CategoryListViewCtrl>(shared_from_this());
}

void CategoryListViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    setTitle(base::L("Select Category"));
    filter_ = false;
    isAddBtnPressed_ = false;

    auto plus = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    auto image = ui::Image::named("addBtnIcon");
    plus->setImage(image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    plus->setTintColor(theme->fg_color_set_.theme_font_color_);
    plus->setFrame({ { 0, 0 }, { 44, 44 } });
    plus->setAccessibilityIdentifier("CategoryList.add");
    plus->addAction([this](ui::Control&) { showNewCategoryView(); }, ui::ControlEvents::TouchUpInside);
    navigationItem().setRightBarButtonItem(plus);
    navigationItem().setLeftBarButtonItem(EntryBackButton::make("Back", [this] { backButtonTapped(); }));
}

void CategoryListViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    auto theme = AppThemeConfig::instance().getTheme();
    auto me = self();
    // 1. The list.
    if (tableView_)
        tableView_->removeFromSuperview();
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 0 }, view()->bounds().size }, ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setContentInset({ 0, 0, kBottomInset, 0 });
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDataSource(me);
    tableView_->setDelegate(me);
    tableView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setSectionIndexColor(theme->fg_color_set_.text_font_color_);
    tableView_->setSeparatorColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setTableFooterView(std::make_shared<ui::View>());
    tableView_->setAccessibilityIdentifier("CategoryList.table");
    view()->addSubview(tableView_);
    // 2. The search field as the list's header.
    searchController_ = ui::SearchController::make();
    searchController_->setObscuresBackgroundDuringPresentation(false);
    auto& bar = searchController_->searchBar();
    bar.setShowsCancelButton(false);
    bar.searchTextField().setAutocorrectionType(ui::TextAutocorrectionType::No);
    bar.searchTextField().setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    bar.setDelegate(me);
    bar.setFrame({ { 0, 0 }, { view()->bounds().size.width, ui::SearchBar::kBarHeight } });
    bar.setAccessibilityIdentifier("CategoryList.search");
    CategoryGrid::styleSearchBar(bar);
    tableView_->setTableHeaderView(searchController_->sharedSearchBar());
    // 3. The index bar.
    if (indexView_)
        indexView_->removeFromSuperview();
    indexView_ = std::make_shared<ui::SectionIndexBar>(view()->bounds());
    indexView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    indexView_->setDataSource(me);
    indexView_->setTitleColor(ui::Color::systemOrange());
    indexView_->setTouchedTitleColor(ui::Color::black());
    indexView_->setAccessibilityIdentifier("CategoryList.index");
    view()->addSubview(indexView_);
    // 4. The names.
    isAddBtnPressed_ = false;
    reported_ = false;
    updateView();
}

void CategoryListViewCtrl::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    if (isAddBtnPressed_ || reported_)
        return;
    reported_ = true;
    report(selectedIncCat_);
}

void CategoryListViewCtrl::backButtonTapped()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void CategoryListViewCtrl::updateView()
{
    ++loadsInFlight_;
    std::weak_ptr<CategoryListViewCtrl> weak = self();
    base::Dispatch::global().async([weak, isExpense = isExpense_] {
        auto names = std::make_shared<std::vector<std::string>>(CategoryLists::names(isExpense));
        base::Dispatch::main().async([weak, names] {
            auto screen = weak.lock();
            if (!screen)
                return;
            --screen->loadsInFlight_;
            screen->incomeCatArr_ = std::move(*names);
            if (screen->filter_ && screen->searchBar())
                screen->incomeCatFilterArr_
                    = CategorySearch::filterNames(screen->incomeCatArr_, screen->searchBar()->text());
            screen->fillTableData();
        });
    });
}

void CategoryListViewCtrl::fillTableData()
{
    if (tableView_)
        tableView_->reloadData();
}

void CategoryListViewCtrl::showNewCategoryView()
{
    isAddBtnPressed_ = true;
    auto navigation = std::make_shared<ui::NavigationController>();
    navigation->pushViewController(makeNewCategoryScreen(), false);
    presentViewController(navigation, true);
}

void CategoryListViewCtrl::takeNewCategory(const std::string& name)
{
    selectedIncCat_ = name;
    if (auto* navigation = navigationController())
        navigation->popToViewController(this, true);
    updateView();
}

int CategoryListViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(activeNames().size());
}

std::shared_ptr<ui::TableViewCell> CategoryListViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto cell = ThemedTableViewCell::dequeue(
        tableView, kCellIdentifier, ui::TableViewCellStyle::Value1, [&theme](ui::TableViewCell& made) {
            made.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            auto name = std::make_shared<ui::Label>(ui::Rect { { 10, 0 }, { 230, kRowHeight } });
            name->setTag(kNameLabelTag);
            name->setFont(ui::Font::named("Avenir-Medium", 16));
            name->setBackgroundColor(ui::Color::clear());
            name->setHighlightedTextColor(theme->bg_color_set_.non_text_bg_color_);
            made.contentView().addSubview(name);
        });
    auto* label = static_cast<ui::Label*>(cell->contentView().viewWithTag(kNameLabelTag));
    const auto& name = activeNames()[static_cast<std::size_t>(indexPath.row)];
    label->setText(name);
    cell->setAccessibilityLabel(name);
    bool ticked = name == selectedIncCat_;
    label->setTextColor(ticked ? theme->fg_color_set_.theme_font_color_ : theme->fg_color_set_.text_font_color_);
    cell->setAccessoryView(ticked ? tickView(theme->fg_color_set_.theme_font_color_) : nullptr);
    return cell;
}

void CategoryListViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto& names = activeNames();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(names.size()))
        return;
    selectedIncCat_ = names[static_cast<std::size_t>(indexPath.row)];
    tableView.reloadData();
}

std::optional<double> CategoryListViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

void CategoryListViewCtrl::scrollViewWillBeginDragging(ui::ScrollView&)
{
    if (auto* bar = searchBar())
        bar->searchTextField().resignFirstResponder();
}

void CategoryListViewCtrl::searchBarTextDidChange(ui::SearchBar&, const std::string& text)
{
    filter_ = true;
    incomeCatFilterArr_ = CategorySearch::filterNames(incomeCatArr_, text);
    fillTableData();
}

void CategoryListViewCtrl::searchBarCancelButtonClicked(ui::SearchBar& bar)
{
    filter_ = false;
    bar.searchTextField().resignFirstResponder();
    fillTableData();
}

void CategoryListViewCtrl::searchBarSearchButtonClicked(ui::SearchBar& bar)
{
    bar.searchTextField().resignFirstResponder();
}

void CategoryListViewCtrl::searchBarTextDidBeginEditing(ui::SearchBar&)
{
    if (tableView_)
        tableView_->setContentInset({ kSearchEditingTopInset, 0, kBottomInset, 0 });
}

void CategoryListViewCtrl::searchBarTextDidEndEditing(ui::SearchBar&)
{
    if (tableView_)
        tableView_->setContentInset({ 0, 0, kBottomInset, 0 });
}

std::vector<std::string> CategoryListViewCtrl::sectionIndexTitles(ui::SectionIndexBar&)
{
    std::vector<std::string> letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        letters.emplace_back(1, letter);
    return letters;
}

void CategoryListViewCtrl::sectionIndexBarDidSelectTitle(ui::SectionIndexBar&, const std::string& title, int)
{
    int row = CategorySearch::rowForIndexLetter(activeNames(), title);
    if (row < 0 || !tableView_)
        return;
    tableView_->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Top, true);
}
