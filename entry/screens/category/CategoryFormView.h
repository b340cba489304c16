#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/BackgroundSave.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TextField.h"

#include "interface/popups/PopupFrameView.h"

namespace ui {
class ImageView;
}

// The part the two category popups (a new category, an edited one) have in common: a name field
// beside a preview of the chosen icon, over "Choose an Icon" and the grid of every icon of the
// kind's table, with the chosen icon marked. A tap on an icon chooses it; typing shows Save (a
// deletion shows Close again); Close resigns the field and closes without telling anyone.
//
// A subclass names the popup and its accessibility prefix, fills the name field, adds what its row
// needs beside the name (titleRowWidth() keeps the room), and answers Save and the return key. It
// calls open() from its create() once the popup is owned. A subclass saves through
// saveInBackground(): the store's commit runs on a worker, and the popup shows "Saving…" and takes
// no input until the answer comes back. Main thread.
class CategoryFormView : public PopupFrameView,
                         public ui::CollectionViewDataSource,
                         public ui::CollectionViewDelegate,
                         public ui::TextFieldDelegate {
public:
    void cancelButtonTapped();

    std::int64_t iconIdx() const { return iconIdx_; }
    ui::TextField& catTextField() const { return *catTextField_; }
    ui::CollectionView& collectionView() const { return *collectionView_; }

    int numberOfItemsInSection(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;

    bool textFieldShouldChangeCharactersInRange(
        ui::TextField& field, ui::TextRange range, const std::string& replacement) override;

protected:
    static constexpr double kTitleRowHeight = 64;

    // `identifier` prefixes the accessibility identifiers: "<identifier>.name", ".icon", ".icons".
    CategoryFormView(const ui::Rect& frame, const std::string& title, const std::string& identifier, bool isExpense,
        std::int64_t iconIdx);

    // Makes this popup the grid's data source and delegate and the field's delegate, loads the
    // grid and starts the opening animation. Requires: the popup is owned by a shared_ptr.
    void open();
    // The form's share of setColors: the tiles, the field, the title and the preview.
    void setFormColors();
    // The soft shadow under the form's tiles.
    static void applyCardShadow(ui::View& view);

    void cancelTapped() override { cancelButtonTapped(); }
    // A name that differs from the one the popup opened with.
    bool holdsTypedText() const override;
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;

    // How wide the row of preview and name is when the content is `width` wide: all of it by
    // default; a subclass that puts a control beside the row keeps its room.
    virtual double titleRowWidth(double width) const { return width; }
    // Called when an icon is tapped, before it becomes the choice.
    virtual void willChooseIcon() { }

    // Runs `work` (a change of the store, no view) on a worker while Done says "Saving…" and the
    // popup takes no input, then `answer` with its result on the main thread, with the popup kept
    // alive; nothing is answered when the popup has gone meanwhile. False, starting nothing, while
    // a save of the popup is under way.
    template <typename Result> bool saveInBackground(std::function<Result()> work, std::function<void(Result)> answer)
    {
        std::weak_ptr<CategoryFormView> weak = std::static_pointer_cast<CategoryFormView>(shared_from_this());
        if (!save_.start<Result>(std::move(work), [weak, answer = std::move(answer)](Result result) {
                auto popup = weak.lock();
                if (!popup)
                    return;
                popup->showSaving(false);
                if (answer)
                    answer(std::move(result));
            }))
            return false;
        showSaving(true);
        return true;
    }
    bool isSaving() const { return save_.isSaving(); }

    std::shared_ptr<ui::View> titleContainerView_;
    std::shared_ptr<ui::ImageView> catImageView_;
    std::shared_ptr<ui::TextField> catTextField_;
    std::shared_ptr<ui::Label> selectionTitleLabel_;
    std::shared_ptr<ui::View> collectionViewContainer_;
    std::shared_ptr<ui::CollectionView> collectionView_;

    const bool isExpense_;
    std::int64_t iconIdx_;
    std::string givenName_; // the name field's text when the popup opened

private:
    ui::BackgroundSave save_; // the popup's change under way, off the window's thread
};
