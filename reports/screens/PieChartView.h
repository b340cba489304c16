#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include "reports/screens/VlxPieChart.h"

namespace base {
class Timer;
}
namespace ui {
class Label;
}

// The donut chart of the reports: a VlxPieChart set up in the app's look (slices from 3 o'clock,
// one-second moves, percentage labels outside the ring in the theme's text colour), with a hole
// in the theme's text background and a soft ring along the hole's edge that fades in a second
// after each reload. Callers set `slices` (any scale: the chart divides by their sum) and
// `sliceColors` (used in turn), add the view and call reloadData. Touches do nothing. The
// ring's delayed fade-in is dropped when the view goes away. Main thread; made with make().
class PieChartView : public ui::View, public VlxPieChartDataSource, public VlxPieChartDelegate {
public:
    static std::shared_ptr<PieChartView> make(const ui::Rect& frame);
    explicit PieChartView(const ui::Rect& frame);
    ~PieChartView() override;

    void reloadData();
    void showRingCircle();

    // The usual colour of the "Others" slice: a mid grey that reads on light and dark cards alike.
    static constexpr ui::Color kOthersColor = ui::Color::withWhite(0.62);
    // Sets `slices` to `shown`, each in its colour of `colors` (used in turn), followed, when
    // `others` is above 0, by one slice of `others` in `othersColor`: the rest of the total that
    // no slice of its own shows. Every share the chart labels is then one of the whole total.
    void setSlices(std::vector<double> shown, const std::vector<ui::Color>& colors, double others,
        ui::Color othersColor = kOthersColor);

    std::size_t numberOfSlicesInPieChart(VlxPieChart& pieChart) override;
    double pieChartValueForSliceAtIndex(VlxPieChart& pieChart, std::size_t index) override;
    std::optional<ui::Color> pieChartColorForSliceAtIndex(VlxPieChart& pieChart, std::size_t index) override;
    void pieChartDidDeselectSliceAtIndex(VlxPieChart& pieChart, std::size_t index) override;

    const std::shared_ptr<ui::View>& ringCircle_() const { return ringCircle_value_; }
    const std::shared_ptr<ui::View>& holeCircle_() const { return holeCircle_value_; }

    static constexpr double outerCircleRadius_ = 100;
    static constexpr double ringCircleRadius_ = 71;
    static constexpr double innerCircleRadius_ = 66;
    static constexpr double labelRadius_ = outerCircleRadius_ + 10;
    static constexpr double labelFont_ = 13;

    const std::shared_ptr<VlxPieChart>& pieChart() const { return pieChart_; }
    const std::vector<ui::Color>& sliceColors() const { return sliceColors_; }
    const std::vector<double>& slices() const { return slices_; }
    void setSliceColors(std::vector<ui::Color> value) { sliceColors_ = std::move(value); }
    void setSlices(std::vector<double> value) { slices_ = std::move(value); }

private:
    std::shared_ptr<VlxPieChart> pieChart_;
    std::vector<double> slices_;
    std::vector<ui::Color> sliceColors_;
    std::shared_ptr<ui::Label> percentageLabel_; // optional; only its corner radius is set
    std::shared_ptr<ui::Label> selectedSliceLabel_; // optional; shows a deselected slice's value

    void setup();
    void createPieView();

    std::shared_ptr<ui::View> ringCircle_value_;
    std::shared_ptr<ui::View> holeCircle_value_;
    std::shared_ptr<base::Timer> ringTimer_;
};
