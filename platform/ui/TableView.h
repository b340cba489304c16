#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Appearance.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/detail/RowUpdates.h"

namespace ui {

class SectionIndexBar;
class SectionIndexBarDataSource;
class TableView;

// Plain: rows edge to edge, headers in small grey bars. Grouped: sections as blocks on a grey
// background with room between them. InsetGrouped: grouped blocks inset from the sides with
// rounded corners.
enum class TableViewStyle { Plain, Grouped, InsetGrouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewCellSeparatorStyle { None, SingleLine };
// How inserted rows come and deleted rows go. Fade and Middle change their opacity; Right and Left
// slide them in from, or out to, that side; Top and Bottom slide them down from, or up behind,
// the row above (Top) or below (Bottom) while fading; None puts them in place at once. Automatic
// fades inserted rows in and slides deleted rows out to the left.
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };

// Where the rows come from. Sections and rows are counted afresh by reloadData (and the
// insert, delete and reload calls); cells are asked for only while their row is on screen.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView& tableView); // 1
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    // Usually a cell from dequeueReusableCellWithIdentifier, else a new one.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView& tableView, int section); // none
    virtual std::optional<std::string> titleForFooterInSection(TableView& tableView, int section); // none

    // Swipe-to-delete: a row whose data source allows editing (true) and whose delegate's editing
    // style is Delete shows a delete button when swiped left; tapping it calls commitEditingStyle.
    virtual bool canEditRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual void commitEditingStyle(TableView& tableView, TableViewCellEditingStyle style, const IndexPath& indexPath);
    // Reordering: while the table edits, rows that may move (false) show a grip; dropping one
    // elsewhere in its section calls moveRowAtIndexPath before the table reloads.
    virtual bool canMoveRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual void moveRowAtIndexPath(TableView& tableView, const IndexPath& from, const IndexPath& to);

    // The section index along the right edge (none), and the section a touched title shows (its
    // position).
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView& tableView);
    virtual int sectionForSectionIndexTitle(TableView& tableView, const std::string& title, int index);

    // For a list that picks one of its rows (ticked): the row chosen now. The keys start on it
    // when the list shows in a popup, and in a popup Enter picks the row and goes on to the
    // popup's default action. Nothing (the default): the list picks nothing.
    virtual std::optional<IndexPath> indexPathForChosenRow(TableView& tableView);
    // What the row stands for (the identity of its object), so that the keys stay on the same
    // object's row when the rows are reloaded and that row moved, and leave a row whose object is
    // gone. Empty (the default): the keys stay on the row of the same place.
    virtual std::string identityForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
};

// What the table asks and tells about rows beyond their content; every method has a default.
// A table's delegate is also its scroll view delegate.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // Heights in points; nothing takes the table's rowHeight (or the standard header heights), and
    // TableView::kAutomaticDimension sizes the row from its cell.
    virtual std::optional<double> heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual std::optional<double> heightForHeaderInSection(TableView& tableView, int section);
    virtual std::optional<double> heightForFooterInSection(TableView& tableView, int section);
    // Views in place of the header and footer titles (nullptr: the title, if any).
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& tableView, int section);
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& tableView, int section);
    virtual void willDisplayHeaderView(TableView& tableView, View& view, int section);
    virtual void willDisplayCell(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath);

    // The row to select instead (nothing: no selection). Nothing also says that the row is none
    // the keys stand on (a placeholder such as "Nothing here yet"): the arrows pass over it. It is
    // asked without a selection following too, so it only answers.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual void didDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    // The row whose value is being typed into now (an amount on a keypad the screen shows), or
    // nothing (the default). Enter and Space on that row end the typing (endTypingIntoRow) instead
    // of opening the row again, and a key that moves the keys off that row ends it first.
    virtual std::optional<IndexPath> indexPathForRowTypedInto(TableView& tableView);
    virtual void endTypingIntoRow(TableView& tableView, const IndexPath& indexPath);

    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual std::string titleForDeleteConfirmationButton(TableView& tableView, const IndexPath& indexPath);
};

// A vertical list of rows in sections, built from a data source and laid out from row heights.
// Only the rows on screen have cells; a cell that scrolls away goes into a pool by its reuse
// identifier and comes back for another row through dequeueReusableCellWithIdentifier.
//
// A tap selects the row under it (delegate willSelect / didSelect); deselectRowAtIndexPath
// undoes it. A row swiped left shows a delete button (see TableViewDataSource); while editing,
// rows that can move are dragged by their grip. Headers and footers of sections come from titles
// or views; the table header and footer views go above and below everything. Main thread only.
class TableView : public ScrollView {
public:
    static constexpr double kAutomaticDimension = -1;

    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    // Its own label, else the title of the screen it is on: a list is named like its screen.
    std::string accessibilityLabel() const override;

    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    // The height of rows the delegate does not size. kAutomaticDimension sizes each row from its
    // cell (TableViewCell::sizeThatFits at the row's width): with an estimated height, rows take
    // the estimate until they first come on screen and are measured then; without one, every row
    // is measured when the table loads. Measured heights are kept until the row is reloaded.
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double height);

    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view); // keeps its height, takes the table's width
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view); // fills the visible area behind the rows

    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(Color color);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets inset);

    Color sectionIndexColor() const { return sectionIndexColor_; }
    void setSectionIndexColor(Color color);
    Color sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
    void setSectionIndexBackgroundColor(Color color);

    // Data. reloadData asks for every row afresh and clears the selection; reloading rows or
    // sections clears only theirs.
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);

    // Row changes, told after the data source has made them. Between beginUpdates and endUpdates
    // (which may nest) they gather into one batch applied by the outermost endUpdates; outside,
    // each call is a batch of its own. Deleted and moved-from rows are named by where they were,
    // inserted and moved-to rows by where they are now; the other rows keep their order. Over
    // kUpdateDuration the rows that stay slide to their new places (a moved row above the others),
    // deleted rows leave and inserted rows come as their animation says; cells keep their rows and
    // the selection follows its row. A batch that does not fit the data source's counts reloads.
    static constexpr double kUpdateDuration = 0.3;
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void moveRowAtIndexPath(const IndexPath& from, const IndexPath& to);
    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRowsInSection(int section) const;

    // Cells.
    void registerCellClass(std::string identifier, std::function<std::shared_ptr<TableViewCell>()> make);
    // A cell waiting for reuse under `identifier` (prepared for reuse), a new one from the
    // registered maker, or nullptr.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The cell showing `indexPath` now, or nullptr when the row is off screen.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // Cells made by the data source since the table was created (reuse keeps this low).
    int cellsCreated() const { return cellsCreated_; }

    // Geometry, in content coordinates.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    Rect rectForSection(int section) const;
    Rect rectForHeaderInSection(int section) const;
    Rect rectForFooterInSection(int section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    // Selects the row as a tap on it does, telling the delegate (will-select, did-deselect of what
    // it replaces, did-select).
    void chooseRow(const IndexPath& indexPath);

    // Keyboard (TableViewKeys.cpp): a stop of the focus chain whose cells' controls are stops too;
    // Up and Down move a visible selection, Home and End to the first and last row, Page Up and
    // Page Down scroll; Space and Enter open the row the keys stand on. The ring goes around that
    // row; on a row the delegate says is typed into, Space and Enter end the typing and the keys
    // that leave it end it first. The keys stand on the row last selected, also once it is deselected again or the rows
    // are reloaded (while it is there): a screen that clears its selection after opening a row
    // leaves the keys where they were; a list whose rows say what they stand for (see
    // TableViewDataSource::identityForRowAtIndexPath) keeps the keys on the same object's row. In a
    // popup, Enter on a list that picks (see
    // TableViewDataSource::indexPathForChosenRow) picks the row and goes on to the popup.
    std::optional<IndexPath> indexPathForKeyRow() const;
    // Whether the keys may stand on the row: one that can be chosen (the delegate's
    // willSelectRowAtIndexPath takes it). The arrows, Home and End step over the others, and the
    // keys enter a list on one of these only.
    bool isKeyRow(const IndexPath& indexPath) const;
    bool selectChosenEntry() override;
    // What the row stands for: its object as the data source names it, else its place.
    std::string identityForRow(const IndexPath& indexPath) const;
    // The row's place among all rows, counted across sections (View::rowIndex).
    int rowIndexOf(const IndexPath& indexPath) const;
    View* rowView(int index) const override;
    int rowIndexStandingFor(const std::string& identity) const override;
    View* keyRowView() const override;
    int keyRowIndex() const override;
    bool scrollRowIntoView(int index) override;
    // A list is a stop while the keys can do something in it: pick a row or scroll. One that does
    // neither only reads (a panel of text), and only the controls in its rows are stops.
    bool acceptsFocus() const override { return allowsSelection_ || isScrollEnabled(); }
    bool takesStrayArrows() const override { return true; }
    bool handleOwnKey(const KeyEvent& event) override;
    void keysDidArrive() override;
    void keysDidLeave() override;
    int entryCount() const override;
    bool chooseOnlyEntry() override;
    bool keysToFirstEntry() override;
    Rect focusRingRect() const override;

    // Editing.
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);
    // The row whose delete button shows, if any; hideDeleteButton slides it back.
    std::optional<IndexPath> indexPathShowingDeleteButton() const;
    void hideDeleteButton();

    // The built-in index bar, when the data source gives titles (nullptr otherwise).
    SectionIndexBar* sectionIndexBar() const { return indexBar_.get(); }

protected:
    // Joining a window lays the control out again, which takes the appearance defaults once more.
    void didMoveToWindow() override;
    void layoutSubviews() override;
    void contentOffsetDidChange() override;
    bool shouldBeginDragging(Point start, Point translation) override;

private:
    class Interaction;
    using PendingUpdates = detail::RowUpdates<TableViewRowAnimation>;
    // A cell on its way out of the table (a deleted row, or a row that moved off screen); it goes
    // to the reuse pool when the batch `batch` has finished animating.
    struct LeavingCell {
        std::shared_ptr<TableViewCell> cell;
        std::uint64_t batch = 0;
    };
    struct SectionLayout {
        double top = 0; // of the header
        double headerHeight = 0;
        std::vector<double> rowTops; // content y of each row
        std::vector<double> rowHeights;
        double footerHeight = 0;
        double bottom() const;
        double rowsTop() const { return top + headerHeight; }
    };

    void computeLayout();
    double defaultRowHeight() const;
    double heightForRow(const IndexPath& indexPath, TableViewDelegate* delegate);
    double measureRow(const IndexPath& indexPath);
    // Measures the row now where it still shows the estimated height.
    void measureRowIfEstimated(const IndexPath& indexPath);
    bool measureVisibleRows();
    void applyUpdates(PendingUpdates& updates);
    void finishLeaving(std::uint64_t batch);
    void keepSelection(const std::set<IndexPath>& selected);
    // After a reload: the keys go to the row that stands for what their row stood for, or leave
    // the rows when none does (TableViewKeys.cpp).
    void findKeyRow();
    // Tells the window's keyboard focus that the rows changed, once their cells are placed.
    void rowsDidChange();
    void followAppearance();
    void dropLeavingCells();
    double headerHeight(int section, bool hasTitle) const;
    double footerHeight(int section, bool hasTitle) const;
    double rowInsetX() const;
    // The rows' inset from the right edge: rowInsetX(), and at least the section index's width
    // while one is shown, so that no row's text runs under the index.
    double rowRightInsetX() const;
    Rect cellFrame(const IndexPath& indexPath) const;
    void updateVisibleCells();
    void placeCell(TableViewCell& cell, const IndexPath& indexPath);
    void recycle(const IndexPath& indexPath);
    void recycleAll();
    void updateSectionViews(double top, double bottom);
    std::shared_ptr<View> makeSectionView(int section, bool header);
    void updateIndexBar();
    void placeFixedViews();
    std::optional<IndexPath> rowAt(double y) const;
    bool isValid(const IndexPath& indexPath) const;

    const TableViewStyle style_;
    TableViewAppearance takenAppearance_; // the defaults the table was made with
    unsigned settledGeneration_ = 0; // the Appearance::generation() last taken in a window; 0: none yet
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = TableViewCell::kDefaultHeight;
    double estimatedRowHeight_ = 0;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::shared_ptr<View> backgroundView_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_;
    EdgeInsets separatorInset_;
    Color sectionIndexColor_;
    Color sectionIndexBackgroundColor_ = Color::clear();
    bool allowsSelection_ = true;
    bool editing_ = false;
    bool applyingUpdates_ = false; // cells are placed by the update, not by scrolling

    std::vector<SectionLayout> sections_;
    double contentHeight_ = 0;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<IndexPath, double> measuredHeights_; // rows sized from their cells
    std::set<IndexPath> estimatedRows_; // automatic rows that show the estimate until measured
    double measuredWidth_ = -1; // the table's width when rows were last measured
    bool measuring_ = false;
    int updateDepth_ = 0;
    std::unique_ptr<PendingUpdates> pending_;
    std::vector<LeavingCell> leaving_;
    std::uint64_t batches_ = 0;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
    std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> registered_;
    std::map<std::pair<int, bool>, std::shared_ptr<View>> sectionViews_; // (section, is header)
    std::set<IndexPath> selected_;
    std::optional<IndexPath> keyRow_; // the row the keys stand on; see indexPathForKeyRow
    std::string keyRowIdentity_; // what that row stood for when the keys came to it; empty: its place
    std::set<const TableViewCell*> known_; // every cell shown so far; the pool keeps them alive
    int cellsCreated_ = 0;
    std::shared_ptr<SectionIndexBarDataSource> indexSource_;
    std::shared_ptr<SectionIndexBar> indexBar_;
    std::unique_ptr<Interaction> interaction_; // swiping and reordering rows
};

} // namespace ui
