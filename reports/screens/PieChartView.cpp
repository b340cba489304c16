#include "reports/screens/PieChartView.h"

#include <numbers>

#include "platform/base/Timer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"

#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"

namespace {

constexpr double kPieChartTop = 20;
constexpr double kRingDelay = 1.0;

ui::Rect centred(const ui::Rect& in, double radius)
{
    return { { (in.size.width - 2 * radius) / 2, (in.size.height - 2 * radius) / 2 }, { 2 * radius, 2 * radius } };
}

} // namespace

std::shared_ptr<PieChartView> PieChartView::make(const ui::Rect& frame)
{
    auto view = std::make_shared<PieChartView>(frame);
    view->setup();
    return view;
}

PieChartView::PieChartView(const ui::Rect& frame)
    : ui::View(frame)
{
}

PieChartView::~PieChartView()
{
    if (ringTimer_)
        ringTimer_->invalidate();
}

void PieChartView::setup()
{
    createPieView();
}

void PieChartView::createPieView()
{
    const auto theme = AppThemeConfig::instance().getTheme();
    if (!pieChart_)
        pieChart_ = std::make_shared<VlxPieChart>(
            ui::Rect { { 0, kPieChartTop }, { frame().size.width, 2 * outerCircleRadius_ } });
    auto self = std::static_pointer_cast<PieChartView>(sharedView());
    pieChart_->setBackgroundColor(ui::Color::clear());
    pieChart_->setDelegate(std::static_pointer_cast<VlxPieChartDelegate>(self));
    pieChart_->setDataSource(std::static_pointer_cast<VlxPieChartDataSource>(self));
    pieChart_->setStartPieAngle(2 * std::numbers::pi);
    pieChart_->setAnimationSpeed(1.0);
    pieChart_->setLabelFont(ui::Font::named("Avenir-Book", labelFont_));
    pieChart_->setLabelColor(theme->fg_color_set_.text_font_color_);
    pieChart_->setLabelRadius(labelRadius_);
    pieChart_->setShowPercentage(true);
    pieChart_->setPieBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    pieChart_->setUserInteractionEnabled(false);
    pieChart_->setLabelShadowColor(ui::Color::clear());
    if (percentageLabel_)
        percentageLabel_->layer().setCornerRadius(90);
    addSubview(pieChart_);

    const auto chartBounds = pieChart_->bounds();
    if (!ringCircle_value_)
        ringCircle_value_ = std::make_shared<ui::View>();
    ringCircle_value_->setFrame(centred(chartBounds, ringCircleRadius_));
    ringCircle_value_->layer().setCornerRadius(ringCircleRadius_);
    ringCircle_value_->setBackgroundColor(ui::Color::withWhite(0, 0.1));
    ringCircle_value_->setAlpha(0);
    ringCircle_value_->setUserInteractionEnabled(false);
    pieChart_->addSubview(ringCircle_value_);

    holeCircle_value_ = std::make_shared<ui::View>(centred(chartBounds, innerCircleRadius_));
    holeCircle_value_->layer().setCornerRadius(innerCircleRadius_);
    holeCircle_value_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    holeCircle_value_->setUserInteractionEnabled(false);
    pieChart_->addSubview(holeCircle_value_);
}

void PieChartView::reloadData()
{
    pieChart_->reloadData();
    if (ringTimer_)
        ringTimer_->invalidate();
    std::weak_ptr<PieChartView> weak = std::static_pointer_cast<PieChartView>(sharedView());
    ringTimer_ = base::Timer::scheduled(kRingDelay, base::Timer::Repeats::No, [weak] {
        if (auto view = weak.lock())
            view->showRingCircle();
    });
}

void PieChartView::showRingCircle()
{
    auto ring = ringCircle_value_;
    ui::Animator::animateWithDurationUsingSpring(
        1.0, 0, 1.0, 1.0, ui::AnimationOptions::CurveLinear, [ring] { ring->setAlpha(1); });
}

void PieChartView::setSlices(
    std::vector<double> shown, const std::vector<ui::Color>& colors, double others, ui::Color othersColor)
{
    sliceColors_.clear();
    for (std::size_t i = 0; i < shown.size() && !colors.empty(); ++i)
        sliceColors_.push_back(colors[i % colors.size()]);
    slices_ = std::move(shown);
    if (others > 0) {
        slices_.push_back(others);
        sliceColors_.push_back(othersColor);
    }
}

std::size_t PieChartView::numberOfSlicesInPieChart(VlxPieChart&)
{
    return slices_.size();
}

double PieChartView::pieChartValueForSliceAtIndex(VlxPieChart&, std::size_t index)
{
    // Read in single precision, as the chart always has.
    return double(float(slices_.at(index)));
}

std::optional<ui::Color> PieChartView::pieChartColorForSliceAtIndex(VlxPieChart&, std::size_t index)
{
    if (sliceColors_.empty())
        return std::nullopt;
    return sliceColors_[index % sliceColors_.size()];
}

void PieChartView::pieChartDidDeselectSliceAtIndex(VlxPieChart&, std::size_t index)
{
    if (!selectedSliceLabel_ || index >= slices_.size())
        return;
    char text[64];
    std::snprintf(text, sizeof text, "$%g", slices_[index]);
    selectedSliceLabel_->setText(text);
}
