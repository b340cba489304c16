#include "entry/screens/category/SelectAllCategoriesView.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "entry/screens/category/CategoryAddButton.h"
#include "entry/screens/category/NewCategoryView.h"
#include "interface/AppThemeConfig.h"
#include "interface/NoResultsLabel.h"
#include "interface/categories/CategoryGrid.h"
#include "store/StoreEvents.h"

namespace {

constexpr double kPickerAddButtonMargin = 14;
// The picker's rows of categories stand a little apart.
constexpr double kLineSpacing = 4;
// The panel takes what the window allows.
constexpr double kTallContent = 10000;

} // namespace

std::shared_ptr<SelectAllCategoriesView> SelectAllCategoriesView::create(
    const ui::Rect& frame, const std::string& selectedCategory, bool isExpense)
{
    auto picker = std::make_shared<SelectAllCategoriesView>(frame, selectedCategory, isExpense);
    picker->collectionView_->setDataSource(picker);
    picker->collectionView_->setDelegate(picker);
    picker->searchBar_->setDelegate(picker);
    picker->loadData();
    std::weak_ptr<SelectAllCategoriesView> weak = picker;
    picker->storeChanged_ = base::NotificationCenter::defaultCenter().addObserver(
        StoreEvents::kStoreDidChangeNotificationName, [weak](const base::Notification&) {
            if (auto open = weak.lock(); open && !open->chosen_)
                open->read(Place::Kept);
        });
    picker->openInAnimation();
    return picker;
}

SelectAllCategoriesView::SelectAllCategoriesView(
    const ui::Rect& frame, const std::string& selectedCategory, bool isExpense)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
    , isExpense_(isExpense)
    , selectedSubCategory_(selectedCategory)
{
    navLabel_->setText(base::L("Categories"));
    makeSearchGrid(*popupView_, "SelectAllCategoriesView", kLineSpacing, [this] { addCategoryButtonTapped(); });
    // The grid lies on no titled screen: it is named as its popup.
    collectionView_->setAccessibilityLabel(navLabel_->text());
    searchBar_->setPlaceholder(isExpense ? base::L("Search Expense Categories") : base::L("Search Income Categories"));

    disableSaveBtn(); // the bottom bar offers Close only
    setColors();
}

std::shared_ptr<SelectAllCategoriesView> SelectAllCategoriesView::self()
{
    return std::static_pointer_cast<SelectAllCategoriesView>(shared_from_this());
}

void SelectAllCategoriesView::setColors()
{
    setFrameColors();
    auto theme = AppThemeConfig::instance().getTheme();
    collectionView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    CategoryGrid::styleSearchBar(*searchBar_);
    addButton_->setColors();
    noResultsLabel_->setColors();
}

double SelectAllCategoriesView::contentHeight(double) const
{
    return kTallContent;
}

void SelectAllCategoriesView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * kContentMargin;
    double x = content.origin.x + kContentMargin;
    double y = content.origin.y;
    searchBar_->setFrame({ { content.origin.x, y }, { content.size.width, ui::SearchBar::kBarHeight } });
    y += ui::SearchBar::kBarHeight;
    double gridHeight = std::max(0.0, content.origin.y + content.size.height - kContentMargin - y);
    collectionView_->setFrame({ { x, y }, { width, gridHeight } });
    double buttonWidth = addButton_->currentWidth();
    addButton_->setFrame({ { x + width - kPickerAddButtonMargin - buttonWidth,
                               y + gridHeight - kPickerAddButtonMargin - CategoryAddButton::kHeight },
        { buttonWidth, CategoryAddButton::kHeight } });
    showNoResults(isSearchEmpty());
}

bool SelectAllCategoriesView::isSearchEmpty() const
{
    return filter_ && searchArr_.empty() && recentCategories().empty();
}

// Loading ------------------------------------------------------------------------------------

void SelectAllCategoriesView::loadData()
{
    read(Place::ToChoice);
}

void SelectAllCategoriesView::read(Place place)
{
    ++loadsInFlight_;
    const int number = ++loadsStarted_;
    if (place == Place::ToChoice)
        scrollWithLoad_ = number;
    std::weak_ptr<SelectAllCategoriesView> weak = self();
    base::Dispatch::global().async([weak, number, isExpense = isExpense_] {
        auto lists = std::make_shared<CategoryLists>(CategoryLists::read(isExpense));
        base::Dispatch::main().async([weak, number, lists] {
            if (auto picker = weak.lock())
                picker->install(std::move(*lists), number);
        });
    });
}

void SelectAllCategoriesView::install(CategoryLists lists, int number)
{
    --loadsInFlight_;
    // Reads run side by side: one that ends after a later one has older lists.
    if (number < newestInstalled_)
        return;
    newestInstalled_ = number;
    categoryArray_ = std::move(lists.groups);
    fcList_ = std::move(lists.frequent);
    if (filter_)
        searchArr_ = CategorySearch::filterGroups(categoryArray_, searchBar_->text());
    collectionView_->reloadData();
    showNoResults(isSearchEmpty());
    traceLists();
    // A read for the store's change keeps the grid where the user has it.
    if (scrollWithLoad_ == 0 || number < scrollWithLoad_)
        return;
    scrollWithLoad_ = 0;
    // The lists may arrive before the popup's first layout: the grid needs its size to scroll.
    layoutIfNeeded();
    collectionView_->layoutIfNeeded();
    scrollToItem();
}

// What the grid offers, for the window tests that follow it.
void SelectAllCategoriesView::traceLists() const
{
    if (!base::Log::tracing())
        return;
    std::string recent;
    for (const auto& category : recentCategories())
        recent += (recent.empty() ? "" : ", ") + category.name_;
    std::string all;
    for (const auto& group : categoryArray_) {
        for (const auto& category : group.subCategories_)
            all += (all.empty() ? "" : ", ") + category.name_;
    }
    base::trace("Category chooser lists: Recent [" + recent + "]; all [" + all + "]");
}

const std::vector<CategoryGroupData>& SelectAllCategoriesView::activeGroups() const
{
    return filter_ ? searchArr_ : categoryArray_;
}

std::vector<FrequentCategory> SelectAllCategoriesView::recentCategories() const
{
    auto count = std::min<std::size_t>(fcList_.size(), kRecentCount);
    std::vector<FrequentCategory> recent { fcList_.begin(), fcList_.begin() + static_cast<std::ptrdiff_t>(count) };
    if (!filter_)
        return recent;
    // While searching, the recent ones follow the same rule as the groups below them.
    std::vector<std::string> names;
    for (const auto& record : recent)
        names.push_back(record.name_);
    const auto matching = CategorySearch::filterNames(names, searchBar_->text());
    std::erase_if(recent, [&](const FrequentCategory& record) {
        return std::find(matching.begin(), matching.end(), record.name_) == matching.end();
    });
    return recent;
}

bool SelectAllCategoriesView::isCollectionViewEmpty() const
{
    if (!fcList_.empty())
        return false;
    for (const auto& group : activeGroups()) {
        if (!group.subCategories_.empty())
            return false;
    }
    return true;
}

void SelectAllCategoriesView::scrollToItem()
{
    // 1. Among the recent ones: the grid stays at its top.
    for (std::size_t i = 0; i < fcList_.size(); ++i) {
        if (fcList_[i].name_ == selectedSubCategory_) {
            base::trace("String found in FrequentCategory at index " + std::to_string(i) + ": " + selectedSubCategory_);
            return;
        }
    }
    base::trace(isCollectionViewEmpty() ? "Empty" : "Has Items");
    // 2. Wherever the category is, in whichever group.
    const auto& groups = activeGroups();
    for (std::size_t section = 0; section < groups.size(); ++section) {
        const auto& categories = groups[section].subCategories_;
        for (std::size_t item = 0; item < categories.size(); ++item) {
            if (categories[item].name_ != selectedSubCategory_)
                continue;
            ui::IndexPath path = ui::IndexPath::forItem(static_cast<int>(item), static_cast<int>(section) + 1);
            if (path.section < collectionView_->numberOfSections()
                && path.item() < collectionView_->numberOfItemsInSection(path.section))
                collectionView_->scrollToItemAtIndexPath(path, ui::CollectionViewScrollPosition::None, false);
            return;
        }
    }
}

// Grid ---------------------------------------------------------------------------------------

int SelectAllCategoriesView::numberOfSectionsInCollectionView(ui::CollectionView&)
{
    return static_cast<int>(activeGroups().size()) + 1;
}

int SelectAllCategoriesView::numberOfItemsInSection(ui::CollectionView&, int section)
{
    if (section == 0)
        return static_cast<int>(recentCategories().size());
    const auto& groups = activeGroups();
    if (section < 1 || section > static_cast<int>(groups.size()))
        return 0;
    return static_cast<int>(groups[static_cast<std::size_t>(section - 1)].subCategories_.size());
}

void SelectAllCategoriesView::searchBarSearchButtonClicked(ui::SearchBar& bar)
{
    std::optional<ui::IndexPath> first;
    std::set<std::string> found;
    auto& grid = *collectionView_;
    for (int section = 0; section < grid.numberOfSections(); ++section) {
        for (int item = 0; item < grid.numberOfItemsInSection(section); ++item) {
            auto path = ui::IndexPath::forItem(item, section);
            found.insert(categoryAt(path).first);
            if (!first)
                first = path;
        }
    }
    if (filter_ && found.size() == 1 && first) {
        grid.chooseItem(*first);
        return;
    }
    CategorySearchGrid::searchBarSearchButtonClicked(bar);
}

std::pair<std::string, std::int64_t> SelectAllCategoriesView::categoryAt(const ui::IndexPath& indexPath) const
{
    if (indexPath.section == 0) {
        const auto recent = recentCategories();
        const auto& record = recent.at(static_cast<std::size_t>(indexPath.item()));
        return { record.name_, record.iconIdx_ };
    }
    const auto& category = activeGroups()[static_cast<std::size_t>(indexPath.section - 1)]
                               .subCategories_[static_cast<std::size_t>(indexPath.item())];
    return { category.name_, category.iconIdx_.value_or(0) };
}

std::shared_ptr<ui::CollectionViewCell> SelectAllCategoriesView::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    auto [name, iconIdx] = categoryAt(indexPath);
    return CategoryGrid::cell(
        view, indexPath, name, CategoryLists::icon(isExpense_, iconIdx), name == selectedSubCategory_);
}

std::shared_ptr<ui::CollectionReusableView> SelectAllCategoriesView::viewForSupplementaryElementOfKind(
    ui::CollectionView& view, ui::CollectionElementKind kind, const ui::IndexPath& indexPath)
{
    if (kind != ui::CollectionElementKind::SectionHeader)
        return nullptr;
    if (indexPath.section == 0)
        return CategoryGrid::header(view, indexPath, "Recent");
    return CategoryGrid::header(
        view, indexPath, activeGroups()[static_cast<std::size_t>(indexPath.section - 1)].category_);
}

std::optional<ui::Size> SelectAllCategoriesView::referenceSizeForHeaderInSection(ui::CollectionView& view, int section)
{
    // No recent categories (none used yet, or none that match the search): no "Recent" title
    // above nothing.
    if (section == 0 && recentCategories().empty())
        return ui::Size { 0, 0 };
    return CategorySearchGrid::referenceSizeForHeaderInSection(view, section);
}

std::optional<ui::IndexPath> SelectAllCategoriesView::indexPathForChosenItem(ui::CollectionView& view)
{
    // The first place the chosen category shows: among the recent ones when it is one of them.
    for (int section = 0; section < view.numberOfSections(); ++section) {
        for (int item = 0; item < view.numberOfItemsInSection(section); ++item) {
            auto indexPath = ui::IndexPath::forItem(item, section);
            if (categoryAt(indexPath).first == selectedSubCategory_)
                return indexPath;
        }
    }
    return std::nullopt;
}

void SelectAllCategoriesView::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    view.deselectItemAtIndexPath(indexPath, true);
    if (chosen_ || isClosing())
        return;
    std::tie(selectedSubCategory_, selectedIconIdx_) = categoryAt(indexPath);
    chosen_ = true;
    view.reloadData();
    auto keep = self();
    if (auto delegate = delegate_.lock())
        delegate->didSelectCategory(selectedSubCategory_, selectedIconIdx_);
    // The tick shows for a moment before the popup goes.
    closeInAnimation(kCloseDelay);
}

// Search -------------------------------------------------------------------------------------

void SelectAllCategoriesView::searchBarTextDidChange(ui::SearchBar&, const std::string& text)
{
    filter_ = true;
    searchArr_ = CategorySearch::filterGroups(categoryArray_, text);
    collectionView_->reloadData();
    showNoResults(isSearchEmpty());
    base::trace("Category search: " + text);
}

// Buttons ------------------------------------------------------------------------------------

void SelectAllCategoriesView::closeButtonTapped()
{
    base::trace("Category popup closed");
    searchBar_->searchTextField().resignFirstResponder();
    closeInAnimation();
}

void SelectAllCategoriesView::addCategoryButtonTapped()
{
    auto* host = window();
    if (!host || isClosing() || chosen_)
        return;
    auto popup = NewCategoryView::create(host->bounds(), isExpense_);
    popup->setDelegate_(self());
    ui::presentOverlay(*host, popup);
}

void SelectAllCategoriesView::didEnterCategory(const std::string& name, std::int64_t iconIdx)
{
    selectedSubCategory_ = name;
    selectedIconIdx_ = iconIdx;
    if (auto delegate = delegate_.lock())
        delegate->didSelectCategory(name, iconIdx);
    loadData();
}
