#include "reports/screens/LegendView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "reports/screens/PieChartSectorRef.h"

namespace {

constexpr float kLegendDotSize = 13;
constexpr std::size_t kEntries = 8;

ui::Color labelColour()
{
    return ui::Color::fromRGBA8(0x6e, 0x6e, 0x6e);
}

} // namespace

std::shared_ptr<LegendView> LegendView::make(const ui::Rect& frame, PieChartData data)
{
    auto legend = std::make_shared<LegendView>(frame);
    legend->build(std::move(data));
    return legend;
}

LegendView::LegendView(const ui::Rect& frame)
    : ui::View(frame)
{
}

LegendView::Geometry LegendView::geometry() const
{
    const double width = bounds().size.width;
    return { (width - 315) * 0.5, { { (width - 315) * 0.5, 0 }, { 315, 87.5 } },
        { ui::Rect { { 45, 5 }, { 120, 20 } }, { { 200, 5 }, { 120, 20 } }, { { 45, 25 }, { 120, 20 } },
            { { 200, 25 }, { 120, 20 } }, { { 45, 45 }, { 120, 20 } }, { { 200, 45 }, { 120, 20 } },
            { { 45, 65 }, { 120, 20 } }, { { 200, 65 }, { 120, 20 } } },
        { ui::Point { 15, 9 }, { 170, 9 }, { 15, 29 }, { 170, 29 }, { 15, 49 }, { 170, 49 }, { 15, 69 },
            { 170, 69 } } };
}

void LegendView::build(PieChartData data)
{
    pieChartDataObj_ = std::move(data);
    const auto shape = geometry();
    const double width = bounds().size.width;
    categoryBreakupView_ = std::make_shared<ui::View>(ui::Rect { { shape.containerX, 0 }, { width, 90 } });
    categoryBreakupView_->setBackgroundColor(ui::Color::clear());
    if (!pieChartDataObj_.category_.empty()) {
        const auto current = AppThemeConfig::instance().getTheme();
        auto panel = std::make_shared<ui::View>(shape.panel);
        panel->setBackgroundColor(current->bg_color_set_.text_bg_color_);
        panel->layer().setBorderColor(current->bg_color_set_.non_text_bg_color_);
        panel->layer().setBorderWidth(0.33);
        panel->layer().setCornerRadius(5);
        addSubview(panel);
    }
    addSubview(categoryBreakupView_);
    drawLegends(int(pieChartDataObj_.category_.size()), pieChartDataObj_.category_);
}

void LegendView::drawLegends(int count, const std::vector<std::string>& categoryNames)
{
    const auto shape = geometry();
    for (std::size_t i = 0; i < std::size_t(std::max(count, 0)) && i < kEntries && i < categoryNames.size(); ++i) {
        auto label = std::make_shared<ui::Label>(shape.labels[i]);
        label->setText(categoryNames[i]);
        label->setFont(ui::Font::named("Verdana", 13));
        label->setTextColor(labelColour());
        categoryBreakupView_->addSubview(label);
        entryLabels_.push_back(label);
        auto dot = std::make_shared<ui::View>(ui::Rect { shape.dots[i], { kLegendDotSize, kLegendDotSize } });
        const auto colour = PieChartSectorRef::paletteColor(i);
        dot->setBackgroundColor(ui::Color::rgb(colour.red, colour.green, colour.blue));
        setRoundedView(*dot, kLegendDotSize);
        categoryBreakupView_->addSubview(dot);
        entryDots_.push_back(dot);
    }
}

void LegendView::setRoundedView(ui::View& view, float diameter)
{
    const auto center = view.center();
    auto frame = view.frame();
    frame.size = { diameter, diameter };
    view.setFrame(frame);
    view.layer().setCornerRadius(diameter / 2.0);
    view.setCenter(center);
}
