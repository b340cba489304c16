#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "entry/EditCategoryViewDelegate.h"
#include "entry/PopupFrameView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TextField.h"
#include "store/CategoryData.h"

namespace ui {
class Button;
class ImageView;
}

// The popup in which the user renames a category, gives it another icon, or deletes it: the name
// field beside the current icon, a red delete button, and the icon grid of the kind. Save shows
// once something changed (typing, the return key, Done on the keyboard, an icon).
//
// Saving checks the trimmed name as a new category's name is checked (CategoryNameCheck; the
// category's own name stays allowed) and renames the category in place: group, identity and use
// counter stay with it. When transactions use the old name, the user is asked whether they should
// take the new one; yes renames their category text in the same save. An empty name closes without
// a change. Delete asks first, then removes the category and its use counter at once. Either way
// the delegate is told and the popup closes. Main thread; made with create() and added to the
// window by the opener.
class EditCategoryView : public PopupFrameView,
                         public ui::CollectionViewDataSource,
                         public ui::CollectionViewDelegate,
                         public ui::TextFieldDelegate {
public:
    static std::shared_ptr<EditCategoryView> create(
        const ui::Rect& frame, const SubCategoryData& record, bool isExpense);

    void setDelegate_(std::weak_ptr<EditCategoryViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Checks the name and, when the change needs no question, stores it. True when stored.
    bool saveCategory();
    void saveButtonTapped();
    void cancelButtonTapped();
    void deleteCategoryWithAlert();
    void deleteCategory();
    void doneToolbarTapped();
    void setColors();

    std::int64_t iconIdx() const { return iconIdx_; }
    const SubCategoryData& record() const { return record_; }
    ui::TextField& catTextField() const { return *catTextField_; }
    ui::CollectionView& collectionView() const { return *collectionView_; }

    int numberOfItemsInSection(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;

    bool textFieldShouldChangeCharactersInRange(
        ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    EditCategoryView(const ui::Rect& frame, const SubCategoryData& record, bool isExpense);

protected:
    void doneTapped() override { saveButtonTapped(); }
    void cancelTapped() override { cancelButtonTapped(); }
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;

private:
    // Renames (or re-icons) the category; the transactions follow when asked.
    bool storeChange(const std::string& name, RenameTransactions transactions);
    void finish(bool deleted);

    std::shared_ptr<ui::View> titleContainerView_;
    std::shared_ptr<ui::ImageView> catImageView_;
    std::shared_ptr<ui::TextField> catTextField_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<ui::Label> selectionTitleLabel_;
    std::shared_ptr<ui::View> collectionViewContainer_;
    std::shared_ptr<ui::CollectionView> collectionView_;

    const bool isExpense_;
    SubCategoryData record_;
    std::int64_t iconIdx_ = 0;
    bool answered_ = false;
    std::weak_ptr<EditCategoryViewDelegate> delegate_;
};
