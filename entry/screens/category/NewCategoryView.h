#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Status.h"

#include "entry/screens/category/CategoryFormView.h"
#include "entry/screens/category/NewCategoryViewDelegate.h"

// The popup in which the user makes an income or an expense category: a name field beside a
// preview of the chosen icon, over the grid of every icon of the kind's table (the first icon
// chosen at the start). Save (shown once a letter is typed; a deletion shows Close again) and the
// return key check the name (CategoryNameCheck), store the category in the group "Others", tell
// the delegate the name and icon and close once it is saved (on a worker, the popup showing
// "Saving…"); an empty name just closes; a refused name, or a save that fails, keeps the popup
// open with its alert. Close stores nothing. Main thread; made with create() and added by
// the opener to the window (or over another popup).
class NewCategoryView : public CategoryFormView {
public:
    static std::shared_ptr<NewCategoryView> create(const ui::Rect& frame, bool isExpense);

    void setDelegate_(std::weak_ptr<NewCategoryViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Checks the typed name and starts storing it; the popup answers once it is stored.
    void saveCategory();
    void saveButtonTapped();
    void setColors();

    const std::string& categoryName() const { return categoryName_; }

    int numberOfItemsInSection(ui::CollectionView& view, int section) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    NewCategoryView(const ui::Rect& frame, bool isExpense);

protected:
    void doneTapped() override { saveButtonTapped(); }
    void didMoveToWindow() override;

private:
    // The answer of the store: tells the delegate and closes, or tells the failure.
    void saveEnded(const std::string& name, const base::Status& stored);

    std::string categoryName_;
    std::weak_ptr<NewCategoryViewDelegate> delegate_;
};
