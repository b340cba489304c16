#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Animator.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include "reports/screens/SliceLayer.h"
#include "reports/screens/VlxPieChartDataSource.h"
#include "reports/screens/VlxPieChartDelegate.h"

// An animated pie chart. Each reload asks the data source for the slices and moves every slice
// from the arc it shows to its new arc over `animationSpeed` seconds, redrawing the outlines on
// every frame and drawing the final arcs when the move ends (at once for a zero duration). Each
// slice carries a label: its share ("12.5%"), its own text or its value; a label longer than its
// arc is left out. A finger selects a slice, which moves out along its bisector, and the
// delegate hears of it.
//
// Only positive values take up room: a negative value counts as zero, and when the values sum to
// zero or less every slice shrinks to nothing at the start angle.
//
// Inside the chart sits the slice view: a disc of radius `pieRadius` (its background colour is
// the pie's background) around `pieCenter`, which draws the slices in slice order (a slice under
// a finger on top) and their labels. Main thread; made with std::make_shared.
class VlxPieChart : public ui::View {
public:
    explicit VlxPieChart(const ui::Rect& frame);
    VlxPieChart(const ui::Rect& frame, ui::Point center, double radius);
    ~VlxPieChart() override;

    void setDataSource(std::weak_ptr<VlxPieChartDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setDelegate(std::weak_ptr<VlxPieChartDelegate> delegate) { delegate_ = std::move(delegate); }

    double startPieAngle() const { return startPieAngle_; }
    void setStartPieAngle(double angle) { startPieAngle_ = angle; }
    double animationSpeed() const { return animationSpeed_; }
    void setAnimationSpeed(double seconds) { animationSpeed_ = seconds; }
    // The centre in the slice view's coordinates; setPieCenter takes a point of the chart.
    ui::Point pieCenter() const { return pieCenter_; }
    void setPieCenter(ui::Point center);
    double pieRadius() const { return pieRadius_; }
    void setPieRadius(double radius);
    void setPieBackgroundColor(ui::Color color);
    bool showLabel() const { return showLabel_; }
    void setShowLabel(bool show) { showLabel_ = show; }
    bool showPercentage() const { return showPercentage_; }
    // Stores the flag and relabels the slices already shown.
    void setShowPercentage(bool show);
    const ui::Font& labelFont() const { return labelFont_; }
    void setLabelFont(const ui::Font& font) { labelFont_ = font; }
    ui::Color labelColor() const { return labelColor_; }
    void setLabelColor(ui::Color color) { labelColor_ = color; }
    std::optional<ui::Color> labelShadowColor() const { return labelShadowColor_; }
    void setLabelShadowColor(std::optional<ui::Color> color) { labelShadowColor_ = color; }
    double labelRadius() const { return labelRadius_; }
    void setLabelRadius(double radius) { labelRadius_ = radius; }
    double selectedSliceStroke() const { return selectedSliceStroke_; }
    void setSelectedSliceStroke(double width) { selectedSliceStroke_ = width; }
    double selectedSliceOffsetRadius() const { return selectedSliceOffsetRadius_; }
    void setSelectedSliceOffsetRadius(double offset) { selectedSliceOffsetRadius_ = offset; }

    // Rebuilds the slices from the data source; nothing without one.
    void reloadData();

    // The slices in slice order.
    const std::vector<std::shared_ptr<SliceLayer>>& sliceLayers() const;
    ui::View& sliceView() const;
    std::ptrdiff_t selectedSliceIndex() const { return selectedSliceIndex_; }
    // True while slices move.
    bool isAnimatingSlices() const { return animation_.has_value(); }

    void setSliceSelectedAtIndex(std::ptrdiff_t index);
    void setSliceDeselectedAtIndex(std::ptrdiff_t index);
    // The slice whose outline holds `point` (slice-view coordinates), or -1; marks it as touched.
    std::ptrdiff_t getCurrentSelectedOnTouch(ui::Point point);
    void notifyDelegateOfSelectionChangeFrom(std::ptrdiff_t previous, std::ptrdiff_t next);

    // The colour of a slice the data source gives none for.
    static ui::Color defaultColorForSliceAtIndex(std::size_t index);

    void touchesBegan(const ui::TouchSet& touches) override;
    void touchesMoved(const ui::TouchSet& touches) override;
    void touchesEnded(const ui::TouchSet& touches) override;
    void touchesCancelled(const ui::TouchSet& touches) override;

private:
    class SliceView;

    std::shared_ptr<SliceLayer> createSliceLayer() const;
    void updateLabelForLayer(SliceLayer& layer, double value) const;
    // Moves every slice from the arc it shows to its model arc.
    void animateSlices();
    // Rebuilds the outlines and label positions from the presentation angles.
    void updateTimerFired();
    void clearTouchMarks();

    std::shared_ptr<SliceView> sliceView_;
    std::weak_ptr<VlxPieChartDataSource> dataSource_;
    std::weak_ptr<VlxPieChartDelegate> delegate_;
    double startPieAngle_;
    double animationSpeed_ = 0.5;
    ui::Point pieCenter_;
    double pieRadius_ = 0;
    bool showLabel_ = true;
    bool showPercentage_ = true;
    ui::Font labelFont_ = ui::Font::boldSystemFontOfSize(5);
    ui::Color labelColor_ = ui::Color::white();
    std::optional<ui::Color> labelShadowColor_;
    double labelRadius_ = 0;
    double selectedSliceStroke_ = 3;
    double selectedSliceOffsetRadius_ = 10;
    std::ptrdiff_t selectedSliceIndex_ = -1;
    std::optional<ui::Animator::AnimationId> animation_;
};
