#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "entry/NewCategoryViewDelegate.h"
#include "entry/PopupFrameView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TextField.h"

namespace ui {
class ImageView;
}

// The popup in which the user makes an income or an expense category: a name field beside a
// preview of the chosen icon, over the grid of every icon of the kind's table (the first icon
// chosen at the start). Save (shown once a letter is typed; a deletion shows Close again) and the
// return key check the name (CategoryNameCheck), store the category in the group "Others", tell
// the delegate the name and icon and close; an empty name just closes; a refused name keeps the
// popup open with its alert. Close stores nothing. Main thread; made with create() and added by
// the opener to the window (or over another popup).
class NewCategoryView : public PopupFrameView,
                        public ui::CollectionViewDataSource,
                        public ui::CollectionViewDelegate,
                        public ui::TextFieldDelegate {
public:
    static std::shared_ptr<NewCategoryView> create(const ui::Rect& frame, bool isExpense);

    void setDelegate_(std::weak_ptr<NewCategoryViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Checks and stores the typed name; true when a category was stored.
    bool saveCategory();
    void saveButtonTapped();
    void cancelButtonTapped();
    void setColors();

    std::int64_t iconIdx() const { return iconIdx_; }
    const std::string& categoryName() const { return categoryName_; }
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

    NewCategoryView(const ui::Rect& frame, bool isExpense);

protected:
    void doneTapped() override { saveButtonTapped(); }
    void cancelTapped() override { cancelButtonTapped(); }
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;
    void didMoveToWindow() override;

private:
    std::shared_ptr<ui::View> titleContainerView_;
    std::shared_ptr<ui::ImageView> catImageView_;
    std::shared_ptr<ui::TextField> catTextField_;
    std::shared_ptr<ui::Label> selectionTitleLabel_;
    std::shared_ptr<ui::View> collectionViewContainer_;
    std::shared_ptr<ui::CollectionView> collectionView_;

    const bool isExpense_;
    std::int64_t iconIdx_ = 1;
    std::string categoryName_;
    bool answered_ = false;
    std::weak_ptr<NewCategoryViewDelegate> delegate_;
};
