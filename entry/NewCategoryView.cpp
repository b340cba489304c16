#include "entry/NewCategoryView.h"

#include "entry/CategoryIconCollectionViewCell.h"
#include "entry/CategoryLists.h"
#include "entry/CategoryNameCheck.h"
#include "interface/AppThemeConfig.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "store/IncomeExpDBInterface.h"
#include "store/StringUtils.h"

namespace {

constexpr const char* kCell = "kCell";
constexpr double kMargin = 12;
constexpr double kTitleRowHeight = 64;
constexpr double kIconPreviewSide = 40;
constexpr double kSelectionTitleHeight = 30;
// As many rows of icons as the window has room for, up to seven.
constexpr double kGridHeight = 7 * CategoryIconCollectionViewCell::kHeight + 6;

} // namespace

std::shared_ptr<NewCategoryView> NewCategoryView::create(const ui::Rect& frame, bool isExpense)
{
    auto popup = std::make_shared<NewCategoryView>(frame, isExpense);
    popup->collectionView_->setDataSource(popup);
    popup->collectionView_->setDelegate(popup);
    popup->catTextField_->setDelegate(popup);
    popup->collectionView_->reloadData();
    popup->openInAnimation();
    return popup;
}

NewCategoryView::NewCategoryView(const ui::Rect& frame, bool isExpense)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
    , titleContainerView_(std::make_shared<ui::View>())
    , catImageView_(std::make_shared<ui::ImageView>())
    , catTextField_(std::make_shared<ui::TextField>())
    , selectionTitleLabel_(std::make_shared<ui::Label>())
    , collectionViewContainer_(std::make_shared<ui::View>())
    , isExpense_(isExpense)
{
    navLabel_->setText(base::L("New Category"));
    doneView_->setTitle(base::L("Save"));
    catTextField_->setBorderStyle(ui::TextBorderStyle::None);
    catTextField_->setFont(ui::Font::named("Avenir-Medium", 16));
    catTextField_->setPlaceholder(base::L("Category Name"));
    catTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
    catTextField_->setAccessibilityIdentifier("NewCategoryView.name");
    catImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    catImageView_->setAccessibilityIdentifier("NewCategoryView.icon");
    titleContainerView_->addSubview(catImageView_);
    titleContainerView_->addSubview(catTextField_);
    selectionTitleLabel_->setFont(ui::Font::named("Avenir-Heavy", 15));
    selectionTitleLabel_->setText(base::L("Choose an Icon"));

    ui::CollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 1;
    layout.minimumLineSpacing = 1;
    collectionView_ = std::make_shared<ui::CollectionView>(ui::Rect {}, layout);
    collectionView_->registerClass<CategoryIconCollectionViewCell>(kCell);
    collectionView_->setAccessibilityIdentifier("NewCategoryView.icons");
    collectionView_->layer().setCornerRadius(10);
    collectionViewContainer_->layer().setCornerRadius(10);
    collectionViewContainer_->addSubview(collectionView_);
    titleContainerView_->layer().setCornerRadius(10);
    for (auto* tile : { titleContainerView_.get(), collectionViewContainer_.get() }) {
        tile->layer().setShadowColor(ui::Color::black());
        tile->layer().setShadowOffset({ 0, 3 });
        tile->layer().setShadowOpacity(0.1);
        tile->layer().setShadowRadius(3);
    }
    popupView_->addSubview(titleContainerView_);
    popupView_->addSubview(selectionTitleLabel_);
    popupView_->addSubview(collectionViewContainer_);

    disableSaveBtn();
    catImageView_->setImage(CategoryLists::icon(isExpense_, iconIdx_));
    setColors();
}

void NewCategoryView::setColors()
{
    setFrameColors();
    auto& config = AppThemeConfig::instance();
    auto theme = config.getTheme();
    titleContainerView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    collectionViewContainer_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    collectionView_->setBackgroundColor(ui::Color::clear());
    catTextField_->setTextColor(theme->fg_color_set_.text_font_color_);
    catTextField_->setPlaceholderColor(theme->fg_color_set_.detail_text_font_color_.withAlpha(0.6));
    selectionTitleLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
    catImageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
}

double NewCategoryView::contentHeight(double) const
{
    return kMargin + kTitleRowHeight + kMargin + kSelectionTitleHeight + kGridHeight + kMargin;
}

void NewCategoryView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * kMargin;
    double x = content.origin.x + kMargin;
    double y = content.origin.y + kMargin;
    titleContainerView_->setFrame({ { x, y }, { width, kTitleRowHeight } });
    catImageView_->setFrame(
        { { kMargin, (kTitleRowHeight - kIconPreviewSide) / 2 }, { kIconPreviewSide, kIconPreviewSide } });
    double fieldX = 2 * kMargin + kIconPreviewSide;
    catTextField_->setFrame({ { fieldX, 0 }, { width - fieldX - kMargin, kTitleRowHeight } });
    y += kTitleRowHeight + kMargin;
    selectionTitleLabel_->setFrame({ { x + 4, y }, { width - 8, kSelectionTitleHeight } });
    y += kSelectionTitleHeight;
    double gridHeight = std::max(0.0, content.origin.y + content.size.height - kMargin - y);
    collectionViewContainer_->setFrame({ { x, y }, { width, gridHeight } });
    collectionView_->setFrame({ { 0, 0 }, { width, gridHeight } });
}

void NewCategoryView::didMoveToWindow()
{
    PopupFrameView::didMoveToWindow();
    // The name is typed at once.
    if (window() && !isClosing()) {
        base::log("New category popup opened");
        catTextField_->becomeFirstResponder();
    }
}

int NewCategoryView::numberOfItemsInSection(ui::CollectionView&, int)
{
    auto count = static_cast<int>(CategoryLists::icons(isExpense_).size());
    base::log("Icon Count " + std::to_string(count));
    return count;
}

std::shared_ptr<ui::CollectionViewCell> NewCategoryView::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<CategoryIconCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(kCell, indexPath));
    std::int64_t index = indexPath.item() + 1;
    cell->configure(CategoryLists::icon(isExpense_, index), index == iconIdx_);
    cell->setAccessibilityIdentifier("CategoryIcon." + std::to_string(index));
    return cell;
}

void NewCategoryView::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    view.deselectItemAtIndexPath(indexPath, true);
    iconIdx_ = indexPath.item() + 1;
    catImageView_->setImage(CategoryLists::icon(isExpense_, iconIdx_));
    view.reloadData();
}

std::optional<ui::Size> NewCategoryView::sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath&)
{
    return ui::Size { std::floor((view.bounds().size.width - 3) / 4), CategoryIconCollectionViewCell::kHeight };
}

bool NewCategoryView::textFieldShouldChangeCharactersInRange(
    ui::TextField&, ui::TextRange, const std::string& replacement)
{
    if (replacement.empty())
        disableSaveBtn();
    else
        enableSaveBtn();
    return true;
}

bool NewCategoryView::textFieldShouldReturn(ui::TextField&)
{
    saveButtonTapped();
    return true;
}

bool NewCategoryView::saveCategory()
{
    catTextField_->resignFirstResponder();
    auto name = StringUtils::trimString(catTextField_->text());
    auto verdict = CategoryNameCheck::judge(name, isExpense_);
    if (verdict == CategoryNameCheck::Verdict::Empty) {
        closeInAnimation();
        return false;
    }
    if (verdict != CategoryNameCheck::Verdict::Accepted) {
        CategoryNameCheck::showAlert(verdict);
        return false;
    }
    IncomeExpDBInterface store;
    bool stored
        = isExpense_ ? store.saveNewExpenseCategory(name, iconIdx_) : store.saveNewIncomeCategory(name, iconIdx_);
    if (!stored) {
        base::log("New category " + name + " could not be stored");
        return false;
    }
    categoryName_ = name;
    base::log(std::string(isExpense_ ? "Expense" : "Income") + " category added to Others: " + name);
    return true;
}

void NewCategoryView::saveButtonTapped()
{
    if (answered_ || isClosing())
        return;
    if (!saveCategory())
        return;
    answered_ = true;
    auto self = shared_from_this();
    if (auto delegate = delegate_.lock())
        delegate->didEnterCategory(categoryName_, iconIdx_);
    closeInAnimation();
}

void NewCategoryView::cancelButtonTapped()
{
    if (answered_ || isClosing())
        return;
    answered_ = true;
    catTextField_->resignFirstResponder();
    closeInAnimation();
}
