#include "reports/screens/LegendViewiPad.h"

std::shared_ptr<LegendViewiPad> LegendViewiPad::make(const ui::Rect& frame, PieChartData data)
{
    auto legend = std::make_shared<LegendViewiPad>(frame);
    legend->build(std::move(data));
    return legend;
}

LegendView::Geometry LegendViewiPad::geometry() const
{
    const double width = bounds().size.width;
    return { 0, { { (width - 450) * 0.5, 0 }, { 450, 90 } },
        { ui::Rect { { 64, 6 }, { 116, 20 } }, { { 210, 6 }, { 116, 20 } }, { { 360, 6 }, { 116, 20 } },
            { { 64, 35 }, { 116, 20 } }, { { 210, 35 }, { 116, 20 } }, { { 360, 35 }, { 116, 20 } },
            { { 64, 65 }, { 116, 20 } }, { { 210, 65 }, { 116, 20 } } },
        { ui::Point { 40, 10 }, { 188, 10 }, { 335, 10 }, { 40, 40 }, { 188, 40 }, { 335, 40 }, { 40, 70 },
            { 188, 70 } } };
}
