#include "entry/screens/category/EditCategoryView.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toolbar.h"

#include "entry/screens/forms/EntryFormRows.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/VXCustomAlertView.h"
#include "interface/categories/CategoryNameCheck.h"
#include "interface/popups/KeyboardDoneBar.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/StringUtils.h"

namespace {

constexpr double kDeleteSide = 44;

} // namespace

std::shared_ptr<EditCategoryView> EditCategoryView::create(
    const ui::Rect& frame, const SubCategoryData& record, bool isExpense)
{
    auto popup = std::make_shared<EditCategoryView>(frame, record, isExpense);
    popup->open();
    return popup;
}

EditCategoryView::EditCategoryView(const ui::Rect& frame, const SubCategoryData& record, bool isExpense)
    : CategoryFormView(frame, base::L("Edit Category"), "EditCategoryView", isExpense, record.iconIdx_.value_or(0))
    , deleteButton_(std::make_shared<ui::Button>(ui::ButtonType::Custom))
    , record_(record)
{
    catTextField_->setText(record.name_);
    // A "Done" bar over the keyboard puts it away without saving.
    catTextField_->setInputAccessoryView(KeyboardDoneBar::make(frame.size.width, [this] { doneToolbarTapped(); }));
    auto trash = ui::Image::named("trash_grey");
    deleteButton_->setImage(trash ? trash->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    deleteButton_->setTintColor(ui::Color::red());
    deleteButton_->setAccessibilityIdentifier("EditCategoryView.delete");
    deleteButton_->setAccessibilityLabel(base::L("Delete"));
    deleteButton_->layer().setCornerRadius(kDeleteSide / 2);
    deleteButton_->addAction([this](ui::Control&) { deleteCategoryWithAlert(); }, ui::ControlEvents::TouchUpInside);
    applyCardShadow(*deleteButton_);
    // Beside the name row, before the icons.
    popupView_->insertSubviewAbove(deleteButton_, titleContainerView_.get());
    setColors();
}

void EditCategoryView::setColors()
{
    setFormColors();
    auto theme = AppThemeConfig::instance().getTheme();
    deleteButton_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
}

double EditCategoryView::titleRowWidth(double width) const
{
    return width - kDeleteSide - kContentMargin;
}

void EditCategoryView::layoutContent(const ui::Rect& content)
{
    CategoryFormView::layoutContent(content);
    auto row = titleContainerView_->frame();
    deleteButton_->setFrame(
        { { row.origin.x + row.size.width + kContentMargin, row.origin.y + (kTitleRowHeight - kDeleteSide) / 2 },
            { kDeleteSide, kDeleteSide } });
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

void EditCategoryView::saveCategory()
{
    catTextField_->resignFirstResponder();
    auto name = StringUtils::trimString(catTextField_->text());
    auto verdict = CategoryNameCheck::judge(name, isExpense_, record_.name_);
    if (verdict == CategoryNameCheck::Verdict::Empty) {
        answerAndClose(); // nothing stored, nobody told
        return;
    }
    if (verdict != CategoryNameCheck::Verdict::Accepted) {
        CategoryNameCheck::showAlert(verdict);
        return;
    }
    auto used = isExpense_ ? ExpenseCategoryControl().transactionCountForCategory(record_.name_)
                           : IncomeCategoryControl().transactionCountForCategory(record_.name_);
    if (name == record_.name_ || used == 0) {
        storeChange(name, RenameTransactions::No);
        return;
    }

    // Transactions name the old category: the user says whether they follow.
    std::weak_ptr<EditCategoryView> weak = std::static_pointer_cast<EditCategoryView>(shared_from_this());
    auto answer = [weak, name](RenameTransactions transactions) {
        auto popup = weak.lock();
        if (!popup || !popup->canAnswer() || popup->isSaving())
            return;
        popup->storeChange(name, transactions);
    };
    ConfirmAlert::show({ .title = base::L("Rename Transactions"),
        .message = base::L("%1 transactions use the category \"%2\". Should they take the new name \"%3\"?",
            { std::to_string(used), record_.name_, name }),
        .goAhead = base::L("Rename Them"),
        .confirmed = [answer] { answer(RenameTransactions::Yes); },
        .others = { { base::L("Keep Their Name"), [answer] { answer(RenameTransactions::No); } } } });
}

void EditCategoryView::storeChange(const std::string& name, RenameTransactions transactions)
{
    std::weak_ptr<EditCategoryView> weak = std::static_pointer_cast<EditCategoryView>(shared_from_this());
    saveInBackground<RenameOutcome>(
        [isExpense = isExpense_, oldName = record_.name_, name, iconIdx = iconIdx_, transactions] {
            return isExpense ? ExpenseCategoryControl().renameCategory(oldName, name, iconIdx, transactions)
                             : IncomeCategoryControl().renameCategory(oldName, name, iconIdx, transactions);
        },
        [weak, name, iconIdx = iconIdx_](RenameOutcome outcome) {
            if (auto popup = weak.lock())
                popup->changeEnded(name, iconIdx, outcome);
        });
}

void EditCategoryView::changeEnded(const std::string& name, std::int64_t iconIdx, RenameOutcome outcome)
{
    if (outcome == RenameOutcome::NameTaken) {
        CategoryNameCheck::showAlert(CategoryNameCheck::Verdict::Exists);
        return;
    }
    if (outcome != RenameOutcome::Renamed) {
        // The store has undone the change; the category keeps its name and icon.
        base::log("The category " + record_.name_ + " could not be changed");
        entryform::showMessage(base::L("The category could not be saved. Please try again."));
        return;
    }
    // The forms' remembered category follows its new name.
    replaceRememberedCategory(name);
    record_.name_ = name;
    record_.iconIdx_ = iconIdx;
    finish(false);
}

void EditCategoryView::saveButtonTapped()
{
    if (!canAnswer() || isSaving())
        return;
    saveCategory();
}

void EditCategoryView::finish(bool deleted)
{
    if (hasAnswered())
        return;
    answerAndClose([this, deleted] {
        if (auto delegate = delegate_.lock()) {
            if (deleted)
                delegate->didDeleteCategory();
            else
                delegate->didUpdateCategory();
        }
    });
}

void EditCategoryView::deleteCategoryWithAlert()
{
    if (!canAnswer() || isSaving())
        return;
    auto alert = std::make_shared<VXCustomAlertView>();
    std::weak_ptr<EditCategoryView> weak = std::static_pointer_cast<EditCategoryView>(shared_from_this());
    alert->alertWithTitle(
        base::L("Alert"), base::L("Do you want to delete the category \"%@\".", { record_.name_ }), [weak](bool ok) {
            auto popup = weak.lock();
            if (ok && popup)
                popup->deleteCategory();
        });
    alert->okBtn()->setTitle(base::L("Ok"));
    alert->showInView(*this);
}

void EditCategoryView::deleteCategory()
{
    if (hasAnswered() || isSaving())
        return;
    std::weak_ptr<EditCategoryView> weak = std::static_pointer_cast<EditCategoryView>(shared_from_this());
    saveInBackground<base::Status>(
        [isExpense = isExpense_, name = record_.name_] {
            return isExpense ? ExpenseCategoryControl().deleteCategory(name)
                             : IncomeCategoryControl().deleteCategory(name);
        },
        [weak](base::Status status) {
            if (auto popup = weak.lock())
                popup->deleteEnded(status);
        });
}

void EditCategoryView::deleteEnded(const base::Status& status)
{
    if (!status.isOk()) {
        base::log("The category " + record_.name_ + " could not be deleted: " + status.message());
        entryform::showMessage(base::L("The category could not be deleted. Please try again."));
        return;
    }
    // A deleted category is no longer the forms' default.
    replaceRememberedCategory("");
    finish(true);
}

void EditCategoryView::replaceRememberedCategory(const std::string& name)
{
    auto last = isExpense_ ? AppSettingManager::getLastSelectedExpenseCategory()
                           : AppSettingManager::getLastSelectedIncomeCategory();
    if (!last || *last != record_.name_)
        return;
    if (isExpense_)
        AppSettingManager::setLastSelectedExpenseCategory(name);
    else
        AppSettingManager::setLastSelectedIncomeCategory(name);
}
