#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/ui/View.h"

#include "reports/screens/PCColor.h"

class AppFrame;
class PieChartRender;
namespace ui {
class Label;
class LongPressGestureRecognizer;
}

// The slices of the older pie drawing: wedges of radius 90 around the centre, each with a label
// placed where the wedge's middle ray leaves the view (on a box of the label's size) and a grey
// leader line to it. A long press on a label shows its text (or, with amounts shown, the amount
// in the default account's currency) in a small popup above it. Slice i takes colour i of
// `colors` (cyclically) or of the default palette. Main thread; made with std::make_shared.
class PieChartSectorRef : public ui::View {
public:
    explicit PieChartSectorRef(const ui::Rect& frame = {});

    void setFrame(const ui::Rect& frame);
    void addSlicePortion(float portion, const std::string& name);
    void addSlicePortion(float portion, const std::string& name, const std::string& realValue);
    void addLabelForLastName();
    void addLabelForLastName(const std::string& text);
    // Cumulative share at index i, taken modulo the list (so -1 is the last).
    double pointAtIndex(int index) const;
    PCColor getRGBForIndex(std::size_t index) const;
    // The default palette: eight fixed colours, then colours on a wheel.
    static PCColor paletteColor(std::size_t index);
    void longPressEventDetected(ui::LongPressGestureRecognizer& recognizer);
    std::string getCurrency(const base::Decimal& amount) const;
    static std::shared_ptr<PieChartSectorRef> pieChartSampleWithFrame(const ui::Rect& frame);

    void draw(gfx::Context& context, const ui::Rect& dirty) override;

    struct LeaderLine {
        ui::Point from;
        ui::Point to;
    };
    static constexpr int kPopupTag = 101;
    static constexpr int kPopupLabelTag = 102;

    double centerX() const { return centerX_; }
    double centerY() const { return centerY_; }
    const std::vector<PCColor>& colors() const { return colors_; }
    int fontSize() const { return fontSize_; }
    const std::vector<LeaderLine>& leaderLines() const { return leaderLines_; }
    const std::vector<std::shared_ptr<ui::Label>>& nameLabels() const { return nameLabels_; }
    const std::vector<double>& slicePointsIn01() const { return slicePointsIn01_; }
    const std::vector<float>& slicePortions() const { return slicePortions_; }
    void setColors(std::vector<PCColor> value) { colors_ = std::move(value); }
    void setIsDoubleTapped_(bool value) { isDoubleTapped_ = value; }
    void setRender_(std::weak_ptr<PieChartRender> value) { render_ = std::move(value); }
    void setRootViewCtrl_(std::weak_ptr<AppFrame> value) { rootViewCtrl_ = std::move(value); }

private:
    std::vector<float> slicePortions_;
    std::vector<double> slicePointsIn01_ { 0 };
    std::vector<std::string> sliceNames_;
    std::vector<std::shared_ptr<ui::Label>> nameLabels_; // nullptr for a slice without name
    std::vector<PCColor> colors_;
    std::vector<LeaderLine> leaderLines_;
    double centerX_ = 0;
    double centerY_ = 0;
    double radius_ = 90;
    int fontSize_ = 9;
    bool isDoubleTapped_ = false;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::weak_ptr<PieChartRender> render_; // the owner; not owned back

    void addLabel(const std::string& text, bool longer);
    std::shared_ptr<ui::View> popup_;
};
