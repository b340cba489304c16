#include "entry/screens/category/CategoryFormView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "entry/screens/category/CategoryIconCollectionViewCell.h"
#include "interface/AppThemeConfig.h"
#include "interface/categories/CategoryLists.h"

namespace {

constexpr const char* kCell = "kCell";
constexpr double kIconPreviewSide = 40;
constexpr double kSelectionTitleHeight = 30;
// As many rows of icons as the window has room for, up to seven.
constexpr double kGridHeight = 7 * CategoryIconCollectionViewCell::kHeight + 6;

} // namespace

CategoryFormView::CategoryFormView(const ui::Rect& frame, const std::string& title, const std::string& identifier,
    bool isExpense, std::int64_t iconIdx)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
    , titleContainerView_(std::make_shared<ui::View>())
    , catImageView_(std::make_shared<ui::ImageView>())
    , catTextField_(std::make_shared<ui::TextField>())
    , selectionTitleLabel_(std::make_shared<ui::Label>())
    , collectionViewContainer_(std::make_shared<ui::View>())
    , isExpense_(isExpense)
    , iconIdx_(iconIdx)
{
    navLabel_->setText(title);
    doneView_->setTitle(base::L("Save"));
    catTextField_->setBorderStyle(ui::TextBorderStyle::None);
    catTextField_->setFont(ui::Font::named("Avenir-Medium", 16));
    catTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
    catTextField_->setAccessibilityIdentifier(identifier + ".name");
    catImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    catImageView_->setAccessibilityIdentifier(identifier + ".icon");
    titleContainerView_->addSubview(catImageView_);
    titleContainerView_->addSubview(catTextField_);
    selectionTitleLabel_->setFont(ui::Font::named("Avenir-Heavy", 15));
    selectionTitleLabel_->setText(base::L("Choose an Icon"));

    ui::CollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 1;
    layout.minimumLineSpacing = 1;
    collectionView_ = std::make_shared<ui::CollectionView>(ui::Rect {}, layout);
    collectionView_->registerClass<CategoryIconCollectionViewCell>(kCell);
    collectionView_->setAccessibilityIdentifier(identifier + ".icons");
    collectionView_->setAccessibilityLabel(base::L("Icons"));
    collectionView_->layer().setCornerRadius(10);
    collectionViewContainer_->layer().setCornerRadius(10);
    collectionViewContainer_->addSubview(collectionView_);
    titleContainerView_->layer().setCornerRadius(10);
    applyCardShadow(*titleContainerView_);
    applyCardShadow(*collectionViewContainer_);
    popupView_->addSubview(titleContainerView_);
    popupView_->addSubview(selectionTitleLabel_);
    popupView_->addSubview(collectionViewContainer_);

    disableSaveBtn();
    catImageView_->setImage(CategoryLists::icon(isExpense_, iconIdx_));
}

void CategoryFormView::open()
{
    auto self = std::static_pointer_cast<CategoryFormView>(shared_from_this());
    collectionView_->setDataSource(self);
    collectionView_->setDelegate(self);
    catTextField_->setDelegate(self);
    givenName_ = catTextField_->text();
    collectionView_->reloadData();
    openInAnimation();
}

bool CategoryFormView::holdsTypedText() const
{
    return catTextField_->text() != givenName_;
}

void CategoryFormView::applyCardShadow(ui::View& view)
{
    view.layer().setShadowColor(ui::Color::black());
    view.layer().setShadowOffset({ 0, 3 });
    view.layer().setShadowOpacity(0.1);
    view.layer().setShadowRadius(3);
}

void CategoryFormView::setFormColors()
{
    setFrameColors();
    auto theme = AppThemeConfig::instance().getTheme();
    titleContainerView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    collectionViewContainer_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    collectionView_->setBackgroundColor(ui::Color::clear());
    catTextField_->setTextColor(theme->fg_color_set_.text_font_color_);
    selectionTitleLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
    catImageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
}

double CategoryFormView::contentHeight(double) const
{
    return kContentMargin + kTitleRowHeight + kContentMargin + kSelectionTitleHeight + kGridHeight + kContentMargin;
}

void CategoryFormView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * kContentMargin;
    double x = content.origin.x + kContentMargin;
    double y = content.origin.y + kContentMargin;
    double rowWidth = titleRowWidth(width);
    titleContainerView_->setFrame({ { x, y }, { rowWidth, kTitleRowHeight } });
    catImageView_->setFrame(
        { { kContentMargin, (kTitleRowHeight - kIconPreviewSide) / 2 }, { kIconPreviewSide, kIconPreviewSide } });
    double fieldX = 2 * kContentMargin + kIconPreviewSide;
    catTextField_->setFrame({ { fieldX, 0 }, { rowWidth - fieldX - kContentMargin, kTitleRowHeight } });
    y += kTitleRowHeight + kContentMargin;
    selectionTitleLabel_->setFrame({ { x + 4, y }, { width - 8, kSelectionTitleHeight } });
    y += kSelectionTitleHeight;
    double gridHeight = std::max(0.0, content.origin.y + content.size.height - kContentMargin - y);
    collectionViewContainer_->setFrame({ { x, y }, { width, gridHeight } });
    collectionView_->setFrame({ { 0, 0 }, { width, gridHeight } });
}

int CategoryFormView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return static_cast<int>(CategoryLists::icons(isExpense_).size());
}

std::shared_ptr<ui::CollectionViewCell> CategoryFormView::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<CategoryIconCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(kCell, indexPath));
    std::int64_t index = indexPath.item() + 1;
    cell->configure(CategoryLists::icon(isExpense_, index), index == iconIdx_);
    cell->setAccessibilityIdentifier("CategoryIcon." + std::to_string(index));
    return cell;
}

void CategoryFormView::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    view.deselectItemAtIndexPath(indexPath, true);
    willChooseIcon();
    iconIdx_ = indexPath.item() + 1;
    catImageView_->setImage(CategoryLists::icon(isExpense_, iconIdx_));
    view.reloadData();
}

std::optional<ui::Size> CategoryFormView::sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath&)
{
    return ui::Size { std::floor((view.bounds().size.width - 3) / 4), CategoryIconCollectionViewCell::kHeight };
}

bool CategoryFormView::textFieldShouldChangeCharactersInRange(
    ui::TextField&, ui::TextRange, const std::string& replacement)
{
    if (replacement.empty())
        disableSaveBtn();
    else
        enableSaveBtn();
    return true;
}

void CategoryFormView::cancelButtonTapped()
{
    if (!canAnswer() || isSaving())
        return; // a save's answer closes the popup or keeps it
    answerAndClose([this] { catTextField_->resignFirstResponder(); });
}
