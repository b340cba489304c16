#pragma once

#include "reports/screens/LegendView.h"

// The tablet's legend: the entries of LegendView in three columns on a wider panel.
class LegendViewiPad : public LegendView {
public:
    static std::shared_ptr<LegendViewiPad> make(const ui::Rect& frame, PieChartData data);
    using LegendView::LegendView;

protected:
    Geometry geometry() const override;
};
