#pragma once

#include <memory>

#include "platform/ui/View.h"

#include "reports/screens/PieChartData.h"

class AppFrame;
class PieChartSectorRef;
namespace ui {
class Label;
}

// The older drawing of a category report: a ring of up to eight slices (a darker outer circle
// and an inner one in the theme's background over PieChartSectorRef) with a label per slice
// showing its share or, after a double tap, its amount; the choice is kept in the defaults
// ("PieChartDoubleTapped"). Without values it shows "No data is available for this duration".
// Main thread; made with make().
class PieChartRender : public ui::View {
public:
    static std::shared_ptr<PieChartRender> make(
        const ui::Rect& frame, PieChartData data, std::weak_ptr<AppFrame> rootViewCtrl);
    explicit PieChartRender(const ui::Rect& frame);

    void initPieChart(const PieChartData& data);
    void pieChartDoubleTap();
    void bringPieChartRenderFront() { }
    void sendPieChartRenderBack() { }

    bool isDoubleTapped() const { return isDoubleTapped_; }
    const std::shared_ptr<ui::Label>& noDataLbl() const { return noDataLbl_; }
    const std::shared_ptr<PieChartSectorRef>& pieChartSecRefObj() const { return pieChartSecRefObj_; }

private:
    PieChartData pieChartDataObj_;
    std::shared_ptr<ui::Label> noDataLbl_;
    std::shared_ptr<PieChartSectorRef> pieChartSecRefObj_;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    bool isDoubleTapped_ = false;
};
