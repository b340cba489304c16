#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

#include "reports/screens/PieChartData.h"

namespace ui {
class Label;
}

// A legend for the older pie drawing: up to eight category names, each beside a round dot in the
// slice colour of its position, on a bordered panel; two columns for phones. LegendViewiPad lays
// the same entries out in three columns. Main thread; made with make().
class LegendView : public ui::View {
public:
    static std::shared_ptr<LegendView> make(const ui::Rect& frame, PieChartData data);
    explicit LegendView(const ui::Rect& frame);

    void drawLegends(int count, const std::vector<std::string>& categoryNames);
    static void setRoundedView(ui::View& view, float diameter);

    struct Geometry {
        double containerX; // in the legend
        ui::Rect panel;
        std::array<ui::Rect, 8> labels;
        std::array<ui::Point, 8> dots;
    };

    const std::vector<std::shared_ptr<ui::View>>& entryDots() const { return entryDots_; }
    const std::vector<std::shared_ptr<ui::Label>>& entryLabels() const { return entryLabels_; }

private:
    std::shared_ptr<ui::View> categoryBreakupView_;
    PieChartData pieChartDataObj_;
    std::vector<std::shared_ptr<ui::Label>> entryLabels_;
    std::vector<std::shared_ptr<ui::View>> entryDots_;

protected:
    void build(PieChartData data);
    virtual Geometry geometry() const;
};
