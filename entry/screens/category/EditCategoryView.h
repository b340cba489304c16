#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Status.h"

#include "entry/screens/category/CategoryFormView.h"
#include "entry/screens/category/EditCategoryViewDelegate.h"
#include "store/CategoryData.h"

namespace ui {
class Button;
}

// The popup in which the user renames a category, gives it another icon, or deletes it: the name
// field beside the current icon, a red delete button, and the icon grid of the kind. Save shows
// once something changed (typing, the return key, Done on the keyboard, an icon).
//
// Saving checks the trimmed name as a new category's name is checked (CategoryNameCheck; the
// category's own name stays allowed) and renames the category in place: group, identity and use
// counter stay with it. When transactions use the old name, the user is asked whether they should
// take the new one; yes renames their category text in the same save. An empty name closes without
// a change. Delete asks first, then removes the category and its use counter at once. Either
// change is saved on a worker while the popup shows "Saving…"; once it is saved the delegate is
// told and the popup closes, and a change that failed keeps the popup open with its alert. Main thread; made with
// create() and added to the window by the opener.
class EditCategoryView : public CategoryFormView {
public:
    static std::shared_ptr<EditCategoryView> create(
        const ui::Rect& frame, const SubCategoryData& record, bool isExpense);

    void setDelegate_(std::weak_ptr<EditCategoryViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Checks the name and, when the change needs no question, starts storing it; the popup answers
    // once it is stored.
    void saveCategory();
    void saveButtonTapped();
    void deleteCategoryWithAlert();
    void deleteCategory();
    void doneToolbarTapped();
    void setColors();

    const SubCategoryData& record() const { return record_; }

    bool textFieldShouldReturn(ui::TextField& field) override;

    EditCategoryView(const ui::Rect& frame, const SubCategoryData& record, bool isExpense);

protected:
    void doneTapped() override { saveButtonTapped(); }
    void layoutContent(const ui::Rect& content) override;
    double titleRowWidth(double width) const override;
    // A new icon is a change to save.
    void willChooseIcon() override { enableSaveBtn(); }

private:
    // Starts renaming (or re-iconing) the category; the transactions follow when asked.
    void storeChange(const std::string& name, RenameTransactions transactions);
    // The store's answers: each tells the delegate and closes, or tells the failure.
    void changeEnded(const std::string& name, std::int64_t iconIdx, RenameOutcome outcome);
    void deleteEnded(const base::Status& status);
    void finish(bool deleted);
    // When the forms remember this category as the last one chosen, they remember `name` instead.
    void replaceRememberedCategory(const std::string& name);

    std::shared_ptr<ui::Button> deleteButton_;

    SubCategoryData record_;
    std::weak_ptr<EditCategoryViewDelegate> delegate_;
};
