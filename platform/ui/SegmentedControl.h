#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Appearance.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TitleTextAttributes.h"

namespace ui {

// A row of segments, each a title or an image, of which one (or none) is selected. Drawn as a grey
// rounded track (or the control's background colour, when it has one) with the selected segment a
// raised pill inside it (selectedSegmentTintColor, else white), thin dividers between the other
// segments, and titles in black unless title attributes say otherwise.
// A tap on an enabled segment selects it and sends ValueChanged (also when it was selected
// already, if momentary); setSelectedSegmentIndex sends nothing. A momentary control shows the
// touched segment only while it is pressed, and keeps its index as the last one tapped.
// A tap, and Enter or Space, also send PrimaryActionTriggered: the segment is acted on. Left and
// Right move the selection and send ValueChanged alone, so that a segment that opens something
// (a sheet) opens only when pressed; Enter or Space on a segment the arrows came to acts on it
// where it is, and elsewhere steps to the next segment round the end, as before.
// Colours and title attributes start from Appearance::segmentedControl(). Main thread only.
class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    struct Item {
        std::string title;
        std::shared_ptr<Image> image; // shown instead of the title when set
    };

    explicit SegmentedControl(std::vector<Item> items = {});
    // Segments of titles.
    static std::shared_ptr<SegmentedControl> withTitles(const std::vector<std::string>& titles);

    int numberOfSegments() const { return int(segments_.size()); }
    void insertSegmentWithTitle(std::string title, int index);
    void insertSegmentWithImage(std::shared_ptr<Image> image, int index);
    void removeSegmentAtIndex(int index);
    void removeAllSegments();
    std::string titleForSegmentAtIndex(int index) const;
    void setTitle(std::string title, int index);
    std::shared_ptr<Image> imageForSegmentAtIndex(int index) const;
    void setImage(std::shared_ptr<Image> image, int index);
    bool isEnabledForSegmentAtIndex(int index) const;
    void setEnabled(bool enabled, int index);
    // 0 shares the width left over equally.
    void setWidth(double width, int index);

    int selectedSegmentIndex() const { return selectedIndex_; }
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }

    std::optional<Color> selectedSegmentTintColor() const { return selectedTint_; }
    void setSelectedSegmentTintColor(std::optional<Color> color);
    // Normal and Selected are the states that have attributes.
    void setTitleTextAttributes(TitleTextAttributes attributes, ControlState state);
    TitleTextAttributes titleTextAttributes(ControlState state) const;

    Rect segmentRect(int index) const;
    // The selected pill of segment `index`, inside its segment.
    Rect pillRect(int index) const;
    // The segment under `point` (bounds coordinates), or kNoSegment.
    int segmentAtPoint(Point point) const;

    Size sizeThatFits(Size size) const override;
    std::string accessibilityLabel() const override;
    // Left and Right select the neighbouring enabled segment as a tap does; the ends stay. Space
    // and Enter select the next enabled segment, from the last back to the first.
    bool handleOwnKey(const KeyEvent& event) override;
    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    bool activateByKey() override { return false; }
    // The selected segment's shadow reaches past the bounds.
    Rect drawingArea() const override;
    // Joining a window lays the control out again, which takes the appearance defaults once more.
    void didMoveToWindow() override;
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch* touch) override;
    void cancelTracking() override;
    void tintColorDidChange() override { setNeedsDisplay(); }
    void layoutSubviews() override;

private:
    struct Segment {
        Item item;
        bool enabled = true;
        double width = 0;
    };
    bool shownSelected(int index) const;
    // The nearest enabled segment `step` (1 or -1) away from the selected one, or kNoSegment.
    int neighbourBySide(int step) const;
    // The enabled segment after the selected one, going round past the last; the first with none
    // selected; kNoSegment when none is enabled.
    int nextRoundTheEnd() const;
    void drawSegment(gfx::Context& context, int index) const;

    SegmentedControlAppearance takenAppearance_; // the defaults the control was made with
    unsigned settledGeneration_ = 0; // the Appearance::generation() last taken in a window; 0: none yet
    std::vector<Segment> segments_;
    int selectedIndex_ = kNoSegment;
    int pressedIndex_ = kNoSegment;
    bool momentary_ = false;
    bool arrowedTo_ = false; // the arrows selected the segment: Enter or Space acts on it where it is
    std::optional<Color> selectedTint_;
    TitleTextAttributes normalAttributes_;
    TitleTextAttributes selectedAttributes_;
};

} // namespace ui
