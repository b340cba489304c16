#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/ui/View.h"
#include "reports/PCColor.h"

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

    std::vector<float> slicePortions;
    std::vector<double> slicePointsIn01 { 0 };
    std::vector<std::string> sliceNames;
    std::vector<std::shared_ptr<ui::Label>> nameLabels; // nullptr for a slice without name
    std::vector<PCColor> colors;
    struct LeaderLine {
        ui::Point from;
        ui::Point to;
    };
    std::vector<LeaderLine> leaderLines;
    double centerX = 0;
    double centerY = 0;
    double radius = 90;
    int fontSize = 9;
    bool isDoubleTapped_ = false;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::weak_ptr<PieChartRender> render_; // the owner; not owned back

    static constexpr int kPopupTag = 101;
    static constexpr int kPopupLabelTag = 102;

private:
    void addLabel(const std::string& text, bool longer);
    std::shared_ptr<ui::View> popup_;
};
