#include "entry/EditCategoryView.h"

#include "entry/CategoryIconCollectionViewCell.h"
#include "entry/CategoryLists.h"
#include "entry/CategoryNameCheck.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/VXCustomAlertView.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/StringUtils.h"

namespace {

constexpr const char* kCell = "kCell";
constexpr double kMargin = 12;
constexpr double kTitleRowHeight = 64;
constexpr double kIconPreviewSide = 40;
constexpr double kDeleteSide = 44;
constexpr double kSelectionTitleHeight = 30;
// As many rows of icons as the window has room for, up to seven.
constexpr double kGridHeight = 7 * CategoryIconCollectionViewCell::kHeight + 6;

std::string filled(std::string text, const std::string& marker, const std::string& value)
{
    auto at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
    return text;
}

} // namespace

std::shared_ptr<EditCategoryView> EditCategoryView::create(
    const ui::Rect& frame, const SubCategoryData& record, bool isExpense)
{
    auto popup = std::make_shared<EditCategoryView>(frame, record, isExpense);
    popup->collectionView_->setDataSource(popup);
    popup->collectionView_->setDelegate(popup);
    popup->catTextField_->setDelegate(popup);
    popup->collectionView_->reloadData();
    popup->openInAnimation();
    return popup;
}

EditCategoryView::EditCategoryView(const ui::Rect& frame, const SubCategoryData& record, bool isExpense)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
    , titleContainerView_(std::make_shared<ui::View>())
    , catImageView_(std::make_shared<ui::ImageView>())
    , catTextField_(std::make_shared<ui::TextField>())
    , deleteButton_(std::make_shared<ui::Button>(ui::ButtonType::Custom))
    , selectionTitleLabel_(std::make_shared<ui::Label>())
    , collectionViewContainer_(std::make_shared<ui::View>())
    , isExpense_(isExpense)
    , record_(record)
    , iconIdx_(record.iconIdx_.value_or(0))
{
    navLabel_->setText(base::L("Edit Category"));
    doneView_->setTitle(base::L("Save"));
    catTextField_->setBorderStyle(ui::TextBorderStyle::None);
    catTextField_->setFont(ui::Font::named("Avenir-Medium", 16));
    catTextField_->setText(record.name_);
    catTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
    catTextField_->setAccessibilityIdentifier("EditCategoryView.name");
    // A "Done" bar over the keyboard puts it away without saving.
    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect { { 0, 0 }, { frame.size.width, 44 } });
    auto done = ui::BarButtonItem::withTitle(
        base::L("Done"), ui::BarButtonItemStyle::Plain, [this](ui::BarButtonItem&) { doneToolbarTapped(); });
    toolbar->setItems({ ui::BarButtonItem::flexibleSpace(), done });
    catTextField_->setInputAccessoryView(toolbar);
    catImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    catImageView_->setAccessibilityIdentifier("EditCategoryView.icon");
    auto trash = ui::Image::named("trash_grey");
    deleteButton_->setImage(trash ? trash->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    deleteButton_->setTintColor(ui::Color::red());
    deleteButton_->setAccessibilityIdentifier("EditCategoryView.delete");
    deleteButton_->setAccessibilityLabel(base::L("Delete"));
    deleteButton_->layer().setCornerRadius(kDeleteSide / 2);
    deleteButton_->addAction([this](ui::Control&) { deleteCategoryWithAlert(); }, ui::ControlEvents::TouchUpInside);
    titleContainerView_->addSubview(catImageView_);
    titleContainerView_->addSubview(catTextField_);
    selectionTitleLabel_->setFont(ui::Font::named("Avenir-Heavy", 15));
    selectionTitleLabel_->setText(base::L("Choose an Icon"));

    ui::CollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 1;
    layout.minimumLineSpacing = 1;
    collectionView_ = std::make_shared<ui::CollectionView>(ui::Rect {}, layout);
    collectionView_->registerClass<CategoryIconCollectionViewCell>(kCell);
    collectionView_->setAccessibilityIdentifier("EditCategoryView.icons");
    collectionView_->layer().setCornerRadius(10);
    collectionViewContainer_->layer().setCornerRadius(10);
    collectionViewContainer_->addSubview(collectionView_);
    titleContainerView_->layer().setCornerRadius(10);
    for (auto* tile :
        { titleContainerView_.get(), collectionViewContainer_.get(), static_cast<ui::View*>(deleteButton_.get()) }) {
        tile->layer().setShadowColor(ui::Color::black());
        tile->layer().setShadowOffset({ 0, 3 });
        tile->layer().setShadowOpacity(0.1);
        tile->layer().setShadowRadius(3);
    }
    popupView_->addSubview(titleContainerView_);
    popupView_->addSubview(deleteButton_);
    popupView_->addSubview(selectionTitleLabel_);
    popupView_->addSubview(collectionViewContainer_);

    disableSaveBtn();
    catImageView_->setImage(CategoryLists::icon(isExpense_, iconIdx_));
    setColors();
}

void EditCategoryView::setColors()
{
    setFrameColors();
    auto theme = AppThemeConfig::instance().getTheme();
    for (auto* tile :
        { titleContainerView_.get(), collectionViewContainer_.get(), static_cast<ui::View*>(deleteButton_.get()) })
        tile->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    collectionView_->setBackgroundColor(ui::Color::clear());
    catTextField_->setTextColor(theme->fg_color_set_.text_font_color_);
    selectionTitleLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
    catImageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
}

double EditCategoryView::contentHeight(double) const
{
    return kMargin + kTitleRowHeight + kMargin + kSelectionTitleHeight + kGridHeight + kMargin;
}

void EditCategoryView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * kMargin;
    double x = content.origin.x + kMargin;
    double y = content.origin.y + kMargin;
    double rowWidth = width - kDeleteSide - kMargin;
    titleContainerView_->setFrame({ { x, y }, { rowWidth, kTitleRowHeight } });
    deleteButton_->setFrame(
        { { x + rowWidth + kMargin, y + (kTitleRowHeight - kDeleteSide) / 2 }, { kDeleteSide, kDeleteSide } });
    catImageView_->setFrame(
        { { kMargin, (kTitleRowHeight - kIconPreviewSide) / 2 }, { kIconPreviewSide, kIconPreviewSide } });
    double fieldX = 2 * kMargin + kIconPreviewSide;
    catTextField_->setFrame({ { fieldX, 0 }, { rowWidth - fieldX - kMargin, kTitleRowHeight } });
    y += kTitleRowHeight + kMargin;
    selectionTitleLabel_->setFrame({ { x + 4, y }, { width - 8, kSelectionTitleHeight } });
    y += kSelectionTitleHeight;
    double gridHeight = std::max(0.0, content.origin.y + content.size.height - kMargin - y);
    collectionViewContainer_->setFrame({ { x, y }, { width, gridHeight } });
    collectionView_->setFrame({ { 0, 0 }, { width, gridHeight } });
}

int EditCategoryView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return static_cast<int>(CategoryLists::icons(isExpense_).size());
}

std::shared_ptr<ui::CollectionViewCell> EditCategoryView::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<CategoryIconCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(kCell, indexPath));
    std::int64_t index = indexPath.item() + 1;
    cell->configure(CategoryLists::icon(isExpense_, index), index == iconIdx_);
    cell->setAccessibilityIdentifier("CategoryIcon." + std::to_string(index));
    return cell;
}

void EditCategoryView::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    view.deselectItemAtIndexPath(indexPath, true);
    enableSaveBtn();
    iconIdx_ = indexPath.item() + 1;
    catImageView_->setImage(CategoryLists::icon(isExpense_, iconIdx_));
    view.reloadData();
}

std::optional<ui::Size> EditCategoryView::sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath&)
{
    return ui::Size { std::floor((view.bounds().size.width - 3) / 4), CategoryIconCollectionViewCell::kHeight };
}

bool EditCategoryView::textFieldShouldChangeCharactersInRange(
    ui::TextField&, ui::TextRange, const std::string& replacement)
{
    if (replacement.empty())
        disableSaveBtn();
    else
        enableSaveBtn();
    return true;
}

bool EditCategoryView::textFieldShouldReturn(ui::TextField& field)
{
    field.resignFirstResponder();
    enableSaveBtn();
    return true;
}

void EditCategoryView::doneToolbarTapped()
{
    catTextField_->resignFirstResponder();
    enableSaveBtn();
}

bool EditCategoryView::saveCategory()
{
    catTextField_->resignFirstResponder();
    auto name = StringUtils::trimString(catTextField_->text());
    auto verdict = CategoryNameCheck::judge(name, isExpense_, record_.name_);
    if (verdict == CategoryNameCheck::Verdict::Empty) {
        answered_ = true; // nothing stored, nobody told
        closeInAnimation();
        return false;
    }
    if (verdict != CategoryNameCheck::Verdict::Accepted) {
        CategoryNameCheck::showAlert(verdict);
        return false;
    }
    auto used = isExpense_ ? ExpenseCategoryControl().transactionCountForCategory(record_.name_)
                           : IncomeCategoryControl().transactionCountForCategory(record_.name_);
    if (name == record_.name_ || used == 0)
        return storeChange(name, RenameTransactions::No);

    // Transactions name the old category: the user says whether they follow.
    auto message
        = filled(filled(base::L("%d transactions use the category \"%@\". Should they take the new name \"%new\"?"),
                     "%d", std::to_string(used)),
            "%@", record_.name_);
    message = filled(message, "%new", name);
    auto alert = ui::AlertController::alertControllerWithTitle(
        base::L("Rename Transactions"), message, ui::AlertControllerStyle::Alert);
    std::weak_ptr<EditCategoryView> weak = std::static_pointer_cast<EditCategoryView>(shared_from_this());
    auto answer = [weak, name](RenameTransactions transactions) {
        auto popup = weak.lock();
        if (!popup || popup->answered_)
            return;
        if (popup->storeChange(name, transactions))
            popup->finish(false);
    };
    alert->addAction(ui::AlertAction::actionWithTitle(base::L("Rename Them"), ui::AlertActionStyle::Default,
        [answer](ui::AlertAction&) { answer(RenameTransactions::Yes); }));
    alert->addAction(ui::AlertAction::actionWithTitle(base::L("Keep Their Name"), ui::AlertActionStyle::Default,
        [answer](ui::AlertAction&) { answer(RenameTransactions::No); }));
    alert->addAction(ui::AlertAction::actionWithTitle(base::L("Cancel"), ui::AlertActionStyle::Cancel));
    alert->show();
    return false;
}

bool EditCategoryView::storeChange(const std::string& name, RenameTransactions transactions)
{
    auto outcome = isExpense_ ? ExpenseCategoryControl().renameCategory(record_.name_, name, iconIdx_, transactions)
                              : IncomeCategoryControl().renameCategory(record_.name_, name, iconIdx_, transactions);
    if (outcome == RenameOutcome::NameTaken) {
        CategoryNameCheck::showAlert(CategoryNameCheck::Verdict::Exists);
        return false;
    }
    if (outcome != RenameOutcome::Renamed) {
        base::log("The category " + record_.name_ + " could not be changed");
        return false;
    }
    // The forms' remembered category follows its new name.
    auto last = isExpense_ ? AppSettingManager::getLastSelectedExpenseCategory()
                           : AppSettingManager::getLastSelectedIncomeCategory();
    if (last && *last == record_.name_) {
        if (isExpense_)
            AppSettingManager::setLastSelectedExpenseCategory(name);
        else
            AppSettingManager::setLastSelectedIncomeCategory(name);
    }
    record_.name_ = name;
    record_.iconIdx_ = iconIdx_;
    return true;
}

void EditCategoryView::saveButtonTapped()
{
    if (answered_ || isClosing())
        return;
    if (saveCategory())
        finish(false);
}

void EditCategoryView::finish(bool deleted)
{
    if (answered_)
        return;
    answered_ = true;
    auto keep = shared_from_this();
    if (auto delegate = delegate_.lock()) {
        if (deleted)
            delegate->didDeleteCategory();
        else
            delegate->didUpdateCategory();
    }
    closeInAnimation();
}

void EditCategoryView::cancelButtonTapped()
{
    if (answered_ || isClosing())
        return;
    answered_ = true;
    catTextField_->resignFirstResponder();
    closeInAnimation();
}

void EditCategoryView::deleteCategoryWithAlert()
{
    if (answered_ || isClosing())
        return;
    auto alert = std::make_shared<VXCustomAlertView>();
    std::weak_ptr<EditCategoryView> weak = std::static_pointer_cast<EditCategoryView>(shared_from_this());
    alert->alertWithTitle(base::L("Alert"),
        filled(base::L("Do you want to delete the category \"%@\"."), "%@", record_.name_), [weak](bool ok) {
            auto popup = weak.lock();
            if (ok && popup)
                popup->deleteCategory();
        });
    alert->okBtn_->setTitle(base::L("Ok"));
    alert->showInView(*this);
}

void EditCategoryView::deleteCategory()
{
    if (answered_)
        return;
    auto status = isExpense_ ? ExpenseCategoryControl().deleteCategory(record_.name_)
                             : IncomeCategoryControl().deleteCategory(record_.name_);
    if (!status.isOk()) {
        base::log("The category " + record_.name_ + " could not be deleted: " + status.message());
        return;
    }
    // A deleted category is no longer the forms' default.
    auto last = isExpense_ ? AppSettingManager::getLastSelectedExpenseCategory()
                           : AppSettingManager::getLastSelectedIncomeCategory();
    if (last && *last == record_.name_) {
        if (isExpense_)
            AppSettingManager::setLastSelectedExpenseCategory("");
        else
            AppSettingManager::setLastSelectedIncomeCategory("");
    }
    finish(true);
}
