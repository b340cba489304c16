#include "entry/screens/category/NewCategoryView.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"

#include "entry/screens/forms/EntryFormRows.h"
#include "interface/AppThemeConfig.h"
#include "interface/categories/CategoryNameCheck.h"
#include "store/IncomeExpDBInterface.h"
#include "store/StringUtils.h"

std::shared_ptr<NewCategoryView> NewCategoryView::create(const ui::Rect& frame, bool isExpense)
{
    auto popup = std::make_shared<NewCategoryView>(frame, isExpense);
    popup->open();
    return popup;
}

// The first icon of the table is the choice until the user taps another.
NewCategoryView::NewCategoryView(const ui::Rect& frame, bool isExpense)
    : CategoryFormView(frame, base::L("New Category"), "NewCategoryView", isExpense, 1)
{
    catTextField_->setPlaceholder(base::L("Category Name"));
    setColors();
}

void NewCategoryView::setColors()
{
    setFormColors();
    auto theme = AppThemeConfig::instance().getTheme();
    catTextField_->setPlaceholderColor(theme->fg_color_set_.detail_text_font_color_.withAlpha(0.6));
}

void NewCategoryView::didMoveToWindow()
{
    ui::View::didMoveToWindow();
    // The name is typed at once.
    if (window() && !isClosing()) {
        base::trace("New category popup opened");
        catTextField_->becomeFirstResponder();
    }
}

int NewCategoryView::numberOfItemsInSection(ui::CollectionView& view, int section)
{
    auto count = CategoryFormView::numberOfItemsInSection(view, section);
    base::trace("Icon Count " + std::to_string(count));
    return count;
}

bool NewCategoryView::textFieldShouldReturn(ui::TextField&)
{
    saveButtonTapped();
    return true;
}

void NewCategoryView::saveCategory()
{
    catTextField_->resignFirstResponder();
    auto name = StringUtils::trimString(catTextField_->text());
    auto verdict = CategoryNameCheck::judge(name, isExpense_);
    if (verdict == CategoryNameCheck::Verdict::Empty) {
        closeInAnimation();
        return;
    }
    if (verdict != CategoryNameCheck::Verdict::Accepted) {
        CategoryNameCheck::showAlert(verdict);
        return;
    }
    std::weak_ptr<NewCategoryView> weak = std::static_pointer_cast<NewCategoryView>(shared_from_this());
    saveInBackground<base::Status>(
        [isExpense = isExpense_, name, iconIdx = iconIdx_] {
            IncomeExpDBInterface store;
            return isExpense ? store.saveNewExpenseCategory(name, iconIdx) : store.saveNewIncomeCategory(name, iconIdx);
        },
        [weak, name](base::Status stored) {
            if (auto popup = weak.lock())
                popup->saveEnded(name, stored);
        });
}

void NewCategoryView::saveEnded(const std::string& name, const base::Status& stored)
{
    if (!stored) {
        base::log("New category " + name + " could not be stored: " + stored.message());
        entryform::showFailure(FailureText::Operation::SaveCategory, stored);
        return;
    }
    categoryName_ = name;
    base::trace(std::string(isExpense_ ? "Expense" : "Income") + " category added to Others: " + name);
    if (!canAnswer())
        return;
    answerAndClose([this] {
        if (auto delegate = delegate_.lock())
            delegate->didEnterCategory(categoryName_, iconIdx_);
    });
}

void NewCategoryView::saveButtonTapped()
{
    if (!canAnswer() || isSaving())
        return;
    saveCategory();
}
