#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/Appearance.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

// How the built-in labels are arranged: Default has the text label only (after the image);
// Value1 puts the detail label at the right edge, in grey; Subtitle puts it under the text label.
enum class TableViewCellStyle { Default, Value1, Subtitle };

enum class TableViewCellAccessoryType { None, DisclosureIndicator, Checkmark };

// None shows nothing when the row is selected; the others show the selected background view
// (a light grey one unless another was given).
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

// One row of a table view: a background view, a content view holding the built-in image view and
// labels (and the app's own subviews), an accessory at the right edge and a separator along the
// bottom. The built-in labels and image view always exist; they take no room while they hold
// nothing. A cell is made once and reused for other rows by its reuse identifier: the table calls
// prepareForReuse before handing it out again. Main thread only.
class TableViewCell : public View {
public:
    static constexpr double kDefaultHeight = 44;

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    View& contentView() { return *contentView_; }
    Label& textLabel() { return *textLabel_; }
    Label& detailTextLabel() { return *detailTextLabel_; }
    ImageView& imageView() { return *imageView_; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // A view shown in place of the accessory type, at its own size, centred vertically.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    // Fills the cell behind the content; selectedBackgroundView covers it while selected or
    // highlighted.
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted, bool animated = false);

    // Set by the table: the separator along the bottom, from `separatorInset.left` to the right
    // edge less `separatorInset.right`.
    void setSeparator(bool shown, Color color, EdgeInsets inset);
    // Set by the table while it edits: a reorder grip at the right edge.
    bool showsReorderControl() const { return showsReorderControl_; }
    void setShowsReorderControl(bool shows);
    // Where the grip is, in the cell's coordinates (empty when it is not shown).
    Rect reorderControlRect() const;

    // Slides the content view (and accessory) sideways by `offset` points; swiping cells and the
    // table's delete button use it.
    double contentOffsetX() const { return contentOffsetX_; }
    void setContentOffsetX(double offset);

    // Puts the cell back in its fresh state before reuse: not selected or highlighted, content
    // slid home, not hidden and fully opaque. Subclasses reset their own state and call this.
    virtual void prepareForReuse();

    // The height the row needs at `size.width` (the cell's own width when 0), for rows whose
    // height is automatic: the built-in labels' text (wrapped when their numberOfLines is 0) with
    // the standard margins, at least kDefaultHeight; and for the app's own subviews of the content
    // view, the cell's current height grown (or shrunk) so that each view that stretches with the
    // cell's height (AutoresizingMask::FlexibleHeight, through containers that stretch too) gets
    // the height its wrapped text needs at its width (labels whose numberOfLines is not 1; other
    // views keep the room they have). Cells laid out some other way override this.
    Size sizeThatFits(Size size) const override;

    std::string accessibilityLabel() const override;
    void draw(gfx::Context& context, const Rect& dirty) override;

    // While the cell shows a row of a table: the row's object as its data source names it
    // (TableViewDataSource::identityForRowAtIndexPath), else the row's place; its label; its place
    // among the table's rows.
    std::string rowIdentity() const override;
    std::string rowName() const override;
    int rowIndex() const override;

protected:
    // Joining a window lays the control out again, which takes the appearance defaults once more.
    void didMoveToWindow() override;
    void layoutSubviews() override;

private:
    class Grip;

    void showSelection(bool animated);
    // The widths of a Value1 cell's text and detail labels in `width`.
    std::pair<double, double> value1Widths(double width) const;
    void followAppearance();
    Font defaultDetailFont() const;
    Rect accessoryRect() const;
    void layoutContent();

    TableViewCellAppearance takenAppearance_; // the defaults the cell was made with
    unsigned settledGeneration_ = 0; // the Appearance::generation() last taken in a window; 0: none yet
    const TableViewCellStyle style_;
    const std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<View> separator_;
    std::shared_ptr<View> grip_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> accessoryMark_; // draws the accessory type
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    EdgeInsets separatorInset_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool showsReorderControl_ = false;
    double contentOffsetX_ = 0;
};

} // namespace ui
