#include "entry/screens/category/CategoryViewController.h"

#include <cstdio>
#include <functional>

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include "entry/screens/category/CategoryAddButton.h"
#include "entry/screens/category/EditCategoryView.h"
#include "entry/screens/category/NewCategoryView.h"
#include "interface/AppThemeConfig.h"
#include "interface/SegmentedControlCommon.h"
#include "interface/categories/CategoryGrid.h"
#include "interface/categories/CategoryLists.h"
#include "interface/pickers/EntryBackButton.h"

namespace {

constexpr double kScreenMargin = 12;
constexpr double kSegmentHeight = 32;
constexpr double kAddButtonMargin = 16;
constexpr int kIncomeSegment = 0;
constexpr int kExpenseSegment = 1;

// A view that hands its layout pass to its owner.
class ScreenView : public ui::View {
public:
    explicit ScreenView(std::function<void()> layout)
        : layout_(std::move(layout))
    {
    }

protected:
    void layoutSubviews() override { layout_(); }

private:
    std::function<void()> layout_;
};

std::string offsetText(double y)
{
    char text[32];
    std::snprintf(text, sizeof text, "Y: %0.2f", y);
    return text;
}

} // namespace

std::shared_ptr<CategoryViewController> CategoryViewController::self()
{
    return std::static_pointer_cast<CategoryViewController>(shared_from_this());
}

void CategoryViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    setTitle("Categories");
    navigationItem().setLeftBarButtonItem(EntryBackButton::make("Back", [this] { backButtonTapped(); }));
    auto me = self();
    contentView_ = std::make_shared<ScreenView>([this] { layoutScreen(); });
    contentView_->setFrame(view()->bounds());
    contentView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(contentView_);

    segmentCtrl_ = ui::SegmentedControl::withTitles({ base::L("Income"), base::L("Expense") });
    segmentCtrl_->setAccessibilityIdentifier("CategoryViewController.kind");
    segmentCtrl_->addAction([this](ui::Control&) { categoryTypeChanged(); }, ui::ControlEvents::ValueChanged);
    contentView_->addSubview(segmentCtrl_);

    makeSearchGrid(*contentView_, "CategoryViewController", 0, [this] { addCategoryButtonTapped(); });
    searchBar_->setDelegate(me);
    collectionView_->layer().setShadowColor(ui::Color::black());
    collectionView_->layer().setShadowOffset({ 0, 3 });
    collectionView_->layer().setShadowRadius(3);
    collectionView_->layer().setShadowOpacity(0.1);
    collectionView_->setDataSource(me);
    collectionView_->setDelegate(me);

    filter_ = false;
    segmentCtrl_->setSelectedSegmentIndex(kExpenseSegment);
    searchBar_->setPlaceholder("Search Expense Categories");
    setColors();
    loadData();
}

void CategoryViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    base::trace("Categories screen shown");
}

void CategoryViewController::layoutScreen()
{
    auto size = contentView_->bounds().size;
    double width = size.width - 2 * kScreenMargin;
    double y = kScreenMargin;
    segmentCtrl_->setFrame({ { kScreenMargin, y }, { width, kSegmentHeight } });
    y += kSegmentHeight + 4;
    searchBar_->setFrame({ { 0, y }, { size.width, ui::SearchBar::kBarHeight } });
    y += ui::SearchBar::kBarHeight;
    double bottom = size.height - coveredBottom();
    collectionView_->setFrame({ { kScreenMargin, y }, { width, std::max(0.0, bottom - kScreenMargin - y) } });
    double buttonWidth = addButton_->currentWidth();
    addButton_->setFrame({ { kScreenMargin + width - kAddButtonMargin - buttonWidth,
                               bottom - kScreenMargin - kAddButtonMargin - CategoryAddButton::kHeight },
        { buttonWidth, CategoryAddButton::kHeight } });
}

void CategoryViewController::addButtonWidthChanged()
{
    contentView_->setNeedsLayout();
}

double CategoryViewController::coveredBottom() const
{
    // The settings' stack runs under the tab bar; the grid and its button stop above it.
    double covered = contentView_->safeAreaInsets().bottom;
    auto* tabs = tabBarController();
    if (tabs && !tabs->tabBar().isHidden() && tabs->tabBar().window() && contentView_->window()) {
        auto bar = tabs->tabBar().convertRect(tabs->tabBar().bounds(), nullptr);
        auto mine = contentView_->convertRect(contentView_->bounds(), nullptr);
        covered = std::max(covered, mine.maxY() - bar.minY());
    }
    return std::max(0.0, covered);
}

void CategoryViewController::backButtonTapped()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void CategoryViewController::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    collectionView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    segmentCtrl_->setTintColor(theme->fg_color_set_.theme_font_color_);
    ensureiOS12Style(*segmentCtrl_);
    CategoryGrid::styleSearchBar(*searchBar_);
    addButton_->setColors();
}

bool CategoryViewController::isExpenseSelected() const
{
    return segmentCtrl_ && segmentCtrl_->selectedSegmentIndex() != kIncomeSegment;
}

void CategoryViewController::selectKind(bool expense)
{
    segmentCtrl_->setSelectedSegmentIndex(expense ? kExpenseSegment : kIncomeSegment);
    categoryTypeChanged();
}

const std::vector<CategoryGroupData>& CategoryViewController::activeGroups() const
{
    if (isExpenseSelected())
        return filter_ ? expenseSearchArr_ : expenseCategoryArray_;
    return filter_ ? incomeSearchArr_ : incomeCategoryArray_;
}

void CategoryViewController::loadData()
{
    ++loadsInFlight_;
    std::weak_ptr<CategoryViewController> weak = self();
    base::Dispatch::global().async([weak] {
        auto income = std::make_shared<CategoryLists>(CategoryLists::read(false));
        auto expense = std::make_shared<CategoryLists>(CategoryLists::read(true));
        base::Dispatch::main().async([weak, income, expense] {
            auto screen = weak.lock();
            if (!screen)
                return;
            --screen->loadsInFlight_;
            screen->incomeCategoryArray_ = std::move(income->groups);
            screen->expenseCategoryArray_ = std::move(expense->groups);
            // A search shows the store's new state too: a renamed or deleted category does not
            // linger in the search list.
            if (screen->filter_)
                screen->rebuildSearch();
            screen->collectionView_->reloadData();
        });
    });
}

void CategoryViewController::rebuildSearch()
{
    auto text = searchBar_->text();
    if (isExpenseSelected())
        expenseSearchArr_ = CategorySearch::filterGroups(expenseCategoryArray_, text);
    else
        incomeSearchArr_ = CategorySearch::filterGroups(incomeCategoryArray_, text);
}

void CategoryViewController::categoryTypeChanged()
{
    searchBar_->setPlaceholder(isExpenseSelected() ? "Search Expense Categories" : "Search Income Categories");
    if (filter_)
        rebuildSearch();
    collectionView_->reloadData();
    loadData();
}

void CategoryViewController::addCategoryButtonTapped()
{
    auto* window = view()->window();
    if (!window)
        return;
    auto popup = NewCategoryView::create(window->bounds(), isExpenseSelected());
    popup->setDelegate_(self());
    window->presentOverlay(popup);
}

void CategoryViewController::didEnterCategory(const std::string&, std::int64_t)
{
    loadData();
}

int CategoryViewController::numberOfSectionsInCollectionView(ui::CollectionView&)
{
    return static_cast<int>(activeGroups().size());
}

int CategoryViewController::numberOfItemsInSection(ui::CollectionView&, int section)
{
    const auto& groups = activeGroups();
    if (section < 0 || section >= static_cast<int>(groups.size()))
        return 0;
    return static_cast<int>(groups[static_cast<std::size_t>(section)].subCategories_.size());
}

std::shared_ptr<ui::CollectionViewCell> CategoryViewController::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    const auto& category = activeGroups()[static_cast<std::size_t>(indexPath.section)]
                               .subCategories_[static_cast<std::size_t>(indexPath.item())];
    return CategoryGrid::cell(view, indexPath, category.name_,
        CategoryLists::icon(isExpenseSelected(), category.iconIdx_.value_or(0)), false);
}

std::shared_ptr<ui::CollectionReusableView> CategoryViewController::viewForSupplementaryElementOfKind(
    ui::CollectionView& view, ui::CollectionElementKind kind, const ui::IndexPath& indexPath)
{
    if (kind != ui::CollectionElementKind::SectionHeader)
        return nullptr;
    return CategoryGrid::header(view, indexPath, activeGroups()[static_cast<std::size_t>(indexPath.section)].category_);
}

void CategoryViewController::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    view.deselectItemAtIndexPath(indexPath, true);
    auto* window = this->view()->window();
    const auto& groups = activeGroups();
    if (!window || indexPath.section >= static_cast<int>(groups.size()))
        return;
    const auto& categories = groups[static_cast<std::size_t>(indexPath.section)].subCategories_;
    if (indexPath.item() >= static_cast<int>(categories.size()))
        return;
    auto popup = EditCategoryView::create(
        window->bounds(), categories[static_cast<std::size_t>(indexPath.item())], isExpenseSelected());
    popup->setDelegate_(self());
    window->presentOverlay(popup);
}

void CategoryViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    base::trace(offsetText(scrollView.contentOffset().y));
    CategorySearchGrid::scrollViewDidScroll(scrollView);
}

void CategoryViewController::searchBarTextDidChange(ui::SearchBar&, const std::string&)
{
    filter_ = true;
    rebuildSearch();
    collectionView_->reloadData();
}
