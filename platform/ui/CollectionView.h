#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class CollectionView;

// A view a collection view shows and reuses: a cell, or a section header or footer.
class CollectionReusableView : public View {
public:
    using View::View;
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before the view is handed out again; subclasses reset their content and call this.
    virtual void prepareForReuse() { }

private:
    friend class CollectionView;
    std::string reuseIdentifier_; // set by the collection view when it makes the view
};

// One item: a content view for the app's subviews; while selected the selected background view
// (if any) shows behind it.
class CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(const Rect& frame = {});
    View& contentView() { return *contentView_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
};

enum class CollectionElementKind { SectionHeader, SectionFooter };
enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom };

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView& view); // 1
    virtual int numberOfItemsInSection(CollectionView& view, int section) = 0;
    // Usually dequeueReusableCellWithReuseIdentifier(identifier, indexPath).
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& indexPath)
        = 0;
    // Headers and footers, asked for sections whose layout gives them a height (nullptr: none).
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(
        CollectionView& view, CollectionElementKind kind, const IndexPath& indexPath);
    // For a grid that picks one of its items (ticked): the item chosen now, where the keys start
    // when the grid shows in a popup. Nothing (the default): the grid picks nothing.
    virtual std::optional<IndexPath> indexPathForChosenItem(CollectionView& view);
};

class CollectionViewDelegate : public ScrollViewDelegate, public CollectionViewDelegateFlowLayout {
public:
    virtual bool shouldSelectItemAtIndexPath(CollectionView& view, const IndexPath& indexPath); // true
    virtual void didSelectItemAtIndexPath(CollectionView& view, const IndexPath& indexPath);
    virtual void didDeselectItemAtIndexPath(CollectionView& view, const IndexPath& indexPath);
};

// A grid of items in sections placed by a flow layout, scrolling vertically. Cells and section
// views are made from classes registered by identifier and reused as they leave the screen.
// A tap selects the item under it (one at a time). Main thread only.
class CollectionView : public ScrollView {
public:
    CollectionView(const Rect& frame, CollectionViewFlowLayout layout = {});

    CollectionViewFlowLayout& collectionViewLayout() { return layout_; }
    // Its own label, else the title of the screen it is on: a list is named like its screen.
    std::string accessibilityLabel() const override;
    // Takes the new values on the next layout pass.
    void setCollectionViewLayout(CollectionViewFlowLayout layout);

    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    CollectionViewDataSource* dataSource() const { return dataSource_.lock().get(); }
    CollectionViewDelegate* delegate() const { return delegate_.lock().get(); }

    using CellMaker = std::function<std::shared_ptr<CollectionViewCell>()>;
    using ViewMaker = std::function<std::shared_ptr<CollectionReusableView>()>;
    void registerCellClass(CellMaker make, const std::string& identifier);
    template <typename Cell> void registerClass(const std::string& identifier)
    {
        registerCellClass([] { return std::make_shared<Cell>(); }, identifier);
    }
    void registerSupplementaryClass(ViewMaker make, CollectionElementKind kind, const std::string& identifier);
    // A cell of the registered class for `identifier`, reused when one waits.
    // Requires: a class registered under `identifier`.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(
        const std::string& identifier, const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(
        CollectionElementKind kind, const std::string& identifier, const IndexPath& indexPath);

    void reloadData();
    int numberOfSections() const;
    int numberOfItemsInSection(int section) const;

    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    // The frame of an item, header or footer in content coordinates (empty when there is none).
    Rect frameForItemAtIndexPath(const IndexPath& indexPath) const;
    Rect frameForSupplementaryElement(CollectionElementKind kind, int section) const;
    void scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated, CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    // Selects the item as a tap on it does, telling the delegate (should-select, did-deselect of
    // what it replaces, did-select).
    void chooseItem(const IndexPath& indexPath);

    // Keyboard (CollectionViewKeys.cpp): a stop of the focus chain; the arrows move a visible
    // selection (Up and Down to the nearest item of the line above or below), Page Up, Page Down,
    // Home and End scroll; Space and Enter open the selected item. The ring goes around that item.
    bool acceptsFocus() const override { return true; }
    bool takesStrayArrows() const override { return true; }
    bool handleOwnKey(const KeyEvent& event) override;
    bool selectChosenEntry() override;
    int entryCount() const override;
    bool chooseOnlyEntry() override;
    bool keysToFirstEntry() override;
    Rect focusRingRect() const override;

protected:
    void layoutSubviews() override;
    void contentOffsetDidChange() override;

private:
    using SupplementaryKey = std::pair<CollectionElementKind, int>;
    void prepareLayout();
    void updateVisibleViews();
    void handleTap();

    CollectionViewFlowLayout layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::map<std::string, CellMaker> cellMakers_;
    std::map<std::pair<CollectionElementKind, std::string>, ViewMaker> viewMakers_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> pool_; // by kind and identifier
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> visibleSupplementary_;
    std::set<IndexPath> selected_;
    std::vector<int> counts_; // items per section, read by reloadData
    std::shared_ptr<GestureRecognizer> tap_;
    double preparedWidth_ = -1;
    bool needsPrepare_ = true;
};

} // namespace ui
