#include "reports/screens/PieChartRender.h"

#include <cmath>
#include <cstdio>

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"

#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "reports/PieChartUserDefaults.h"
#include "reports/screens/PieChartSectorRef.h"
#include "reports/screens/PieChartValueBuilder.h"
#include "reports/screens/PieChartViewFactory.h"
#include "reports/screens/VlxCircle.h"

namespace {

constexpr std::size_t kMaximumSlices = 8;

} // namespace

std::shared_ptr<PieChartRender> PieChartRender::make(
    const ui::Rect& frame, PieChartData data, std::weak_ptr<AppFrame> rootViewCtrl)
{
    auto render = std::make_shared<PieChartRender>(frame);
    render->rootViewCtrl_ = std::move(rootViewCtrl);
    render->isDoubleTapped_ = PieChartUserDefaults().getPiechartDoubleTapped();
    auto doubleTap = std::make_shared<ui::TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    std::weak_ptr<PieChartRender> weak = render;
    doubleTap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto shown = weak.lock())
            shown->pieChartDoubleTap();
    });
    render->addGestureRecognizer(doubleTap);
    render->setUserInteractionEnabled(true);
    render->pieChartDataObj_ = std::move(data);
    render->initPieChart(render->pieChartDataObj_);
    return render;
}

PieChartRender::PieChartRender(const ui::Rect& frame)
    : ui::View(frame)
{
}

void PieChartRender::initPieChart(const PieChartData& data)
{
    if (pieChartSecRefObj_)
        pieChartSecRefObj_->removeFromSuperview();
    removeAllSubviews();
    const auto current = AppThemeConfig::instance().getTheme();
    pieChartSecRefObj_ = std::make_shared<PieChartSectorRef>(ui::Rect { { 0, 0 }, bounds().size });
    std::vector<PCColor> colours;
    for (const auto& colour : data.colors_)
        colours.push_back({ float(colour.r), float(colour.g), float(colour.b) });
    pieChartSecRefObj_->setColors(std::move(colours));
    pieChartSecRefObj_->setIsDoubleTapped_(isDoubleTapped_);
    pieChartSecRefObj_->setRootViewCtrl_(rootViewCtrl_);
    pieChartSecRefObj_->setRender_(std::static_pointer_cast<PieChartRender>(sharedView()));
    addSubview(pieChartSecRefObj_);
    if (data.values_.empty()) {
        noDataLbl_ = std::make_shared<ui::Label>(
            ui::Rect { { std::trunc((bounds().size.width - 180) * 0.5), 80 }, { 180, 60 } });
        noDataLbl_->setNumberOfLines(0);
        noDataLbl_->setText(base::L("No data is available for this duration"));
        noDataLbl_->setFont(ui::Font::named("Avenir-Book", 14));
        noDataLbl_->setTextAlignment(gfx::TextAlignment::Center);
        noDataLbl_->setTextColor(current->fg_color_set_.text_font_color_);
        addSubview(noDataLbl_);
        return;
    }
    PieChartViewFactory factory;
    auto outer = factory.createOuterCircle();
    outer->setCircleBGColor_(ui::Color::withWhite(0, 0.3));
    addSubview(outer);
    auto inner = factory.createInnerCircle();
    inner->setCircleBGColor_(current->bg_color_set_.non_text_bg_color_);
    addSubview(inner);
    for (std::size_t i = 0; i < data.values_.size() && i < kMaximumSlices; ++i) {
        std::string name;
        if (isDoubleTapped_ && i < data.realValues_.size()) {
            name = PieChartValueBuilder::getCurrency(data.realValues_[i]);
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f %s", data.values_[i] * 100, "%");
            name = text;
        }
        pieChartSecRefObj_->addSlicePortion(float(data.values_[i]), name);
    }
}

void PieChartRender::pieChartDoubleTap()
{
    isDoubleTapped_ = !isDoubleTapped_;
    PieChartUserDefaults().setPiechartDoubleTapped(isDoubleTapped_);
    initPieChart(pieChartDataObj_);
}
