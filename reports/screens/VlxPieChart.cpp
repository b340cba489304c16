#include "reports/screens/VlxPieChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Touch.h"

namespace {

constexpr double kTouchedZ = 3.4028234663852886e+38; // the largest finite single-precision value
constexpr double kShownZ = 100;
constexpr double kOutsideLabelGap = 6; // between the pie and a label around it
// The shadow under each label, in the chart's label shadow colour.
const gfx::Shadow kLabelShadow { ui::Color::black(), { 0, 0 }, 1, 1 };

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

ui::Font defaultLabelFont(double radius)
{
    const int whole = int(radius);
    return ui::Font::boldSystemFontOfSize(whole < 60 ? 5 : whole / 10);
}

gfx::TextStyle labelStyle(const ui::Font& font, ui::Color color)
{
    gfx::TextStyle style;
    style.font = font.description();
    style.color = color;
    style.alignment = gfx::TextAlignment::Center;
    return style;
}

ui::Size measure(const std::string& text, const ui::Font& font)
{
    auto metrics = gfx::measureText(text, labelStyle(font, ui::Color::black()), { 0, 1e6 });
    return metrics.size;
}

} // namespace

// The disc the slices are drawn on; its background colour is the pie's background.
class VlxPieChart::SliceView : public ui::View {
public:
    using ui::View::View;

    void draw(gfx::Context& context, const ui::Rect&) override
    {
        auto* chart = dynamic_cast<VlxPieChart*>(superview());
        std::vector<const SliceLayer*> ordered;
        for (const auto& layer : sublayers)
            ordered.push_back(layer.get());
        std::stable_sort(ordered.begin(), ordered.end(),
            [](const SliceLayer* a, const SliceLayer* b) { return a->zPosition < b->zPosition; });
        for (const auto* layer : ordered) {
            gfx::Context::SavedState saved(context);
            context.translate(layer->position.x, layer->position.y);
            if (!layer->path.isEmpty())
                context.fillPath(layer->path, layer->fillColor);
            if (layer->lineWidth > 0) {
                gfx::StrokeStyle stroke;
                stroke.lineWidth = layer->lineWidth;
                stroke.join = gfx::LineJoin::Bevel;
                context.strokePath(layer->path, ui::Color::white(), stroke);
            }
            if (chart && !layer->label.hidden && !layer->label.text.empty())
                drawLabel(context, *chart, layer->label);
        }
    }

    std::vector<std::shared_ptr<SliceLayer>> sublayers; // in slice order

protected:
    // Labels around the pie and a pulled-out slice reach past the disc: a redraw covers where each
    // of them is drawn, so that a label that moves while the slices turn leaves nothing behind.
    ui::Rect drawingArea() const override
    {
        ui::Rect area = bounds();
        auto* chart = dynamic_cast<const VlxPieChart*>(superview());
        for (const auto& layer : sublayers) {
            if (!layer->path.isEmpty()) {
                double outline = layer->lineWidth / 2;
                area = area.unionWith(layer->path.boundingBox()
                                          .insetBy(-outline, -outline)
                                          .offsetBy(layer->position.x, layer->position.y));
            }
            if (chart && !layer->label.hidden && !layer->label.text.empty())
                area = area.unionWith(labelArea(*chart, layer->label).offsetBy(layer->position.x, layer->position.y));
        }
        return area;
    }

private:
    static ui::Rect labelBox(const SliceLayer::Label& label)
    {
        return { { label.position.x - label.size.width / 2, label.position.y - label.size.height / 2 }, label.size };
    }

    // Where a label's text and its shadow may paint.
    static ui::Rect labelArea(const VlxPieChart& chart, const SliceLayer::Label& label)
    {
        ui::Rect text
            = gfx::drawnTextBounds(label.text, labelBox(label), labelStyle(chart.labelFont(), chart.labelColor()));
        if (!chart.labelShadowColor())
            return text;
        double reach = kLabelShadow.reach();
        return text.insetBy(-reach, -reach);
    }

    static void drawLabel(gfx::Context& context, const VlxPieChart& chart, const SliceLayer::Label& label)
    {
        gfx::Context::SavedState saved(context);
        if (auto shadow = chart.labelShadowColor())
            context.setShadow({ *shadow, kLabelShadow.offset, kLabelShadow.blurRadius, kLabelShadow.opacity });
        context.drawText(label.text, labelBox(label), labelStyle(chart.labelFont(), chart.labelColor()));
    }
};

VlxPieChart::VlxPieChart(const ui::Rect& frame)
    : ui::View(frame)
    , sliceView_(std::make_shared<SliceView>())
    , startPieAngle_(std::numbers::pi * 3 / 2)
{
    setBackgroundColor(ui::Color::clear());
    sliceView_->setBackgroundColor(ui::Color::clear());
    addSubview(sliceView_);
    const auto size = frame.size;
    setPieRadius(std::min(size.width / 2, size.height / 2) - 10);
    setPieCenter({ size.width / 2, size.height / 2 });
    labelFont_ = defaultLabelFont(pieRadius_);
    labelRadius_ = pieRadius_ / 2;
    selectedSliceOffsetRadius_ = std::max(pieRadius_ / 10, 10.0);
}

VlxPieChart::VlxPieChart(const ui::Rect& frame, ui::Point center, double radius)
    : VlxPieChart(frame)
{
    setPieCenter(center);
    setPieRadius(radius);
}

VlxPieChart::~VlxPieChart()
{
    if (animation_)
        ui::Animator::cancelValueAnimation(*animation_);
}

void VlxPieChart::setPieCenter(ui::Point center)
{
    sliceView_->setCenter(center);
    const auto size = sliceView_->bounds().size;
    pieCenter_ = { size.width / 2, size.height / 2 };
}

void VlxPieChart::setPieRadius(double radius)
{
    pieRadius_ = radius;
    const auto origin = sliceView_->frame().origin;
    sliceView_->setFrame(
        { { origin.x + pieCenter_.x - radius, origin.y + pieCenter_.y - radius }, { 2 * radius, 2 * radius } });
    pieCenter_ = { radius, radius };
    sliceView_->layer().setCornerRadius(radius);
}

void VlxPieChart::setPieBackgroundColor(ui::Color color)
{
    sliceView_->setBackgroundColor(color);
}

void VlxPieChart::setShowPercentage(bool show)
{
    showPercentage_ = show;
    for (const auto& layer : sliceView_->sublayers) {
        if (!showLabel_) {
            layer->label.hidden = true;
            continue;
        }
        layer->label.hidden = false;
        std::string text;
        if (show)
            text = format("%0.0f", layer->percentage * 100);
        else
            text = layer->text ? *layer->text : format("%0.0f", layer->value);
        const auto size = measure(text, ui::Font::named(labelFont_.name(), 16));
        if (labelRadius_ * 2 * std::numbers::pi * layer->percentage < std::max(size.width, size.height)) {
            layer->label.text.clear();
        } else {
            layer->label.text = text;
            layer->label.size = size;
        }
    }
    sliceView_->setNeedsDisplay();
}

const std::vector<std::shared_ptr<SliceLayer>>& VlxPieChart::sliceLayers() const
{
    return sliceView_->sublayers;
}

ui::View& VlxPieChart::sliceView() const
{
    return *sliceView_;
}

ui::Color VlxPieChart::defaultColorForSliceAtIndex(std::size_t index)
{
    const double hue = double((index / 8) % 20) / 20 + 0.02;
    const double saturation = double(index % 8 + 3) / 10;
    return ui::Color::fromHSB(hue, saturation, 0.91, 1);
}

std::shared_ptr<SliceLayer> VlxPieChart::createSliceLayer() const
{
    auto layer = std::make_shared<SliceLayer>();
    layer->label.size = measure("0", labelFont_);
    layer->label.position = { pieCenter_.x + labelRadius_, pieCenter_.y };
    return layer;
}

void VlxPieChart::updateLabelForLayer(SliceLayer& layer, double value) const
{
    if (!showLabel_) {
        layer.label.hidden = true;
        return;
    }
    layer.label.hidden = false;
    std::string text;
    if (showPercentage_)
        text = format("%0.1f%%", layer.percentage * 100);
    else
        text = layer.text ? *layer.text : format("%0.0f", value);
    const auto size = measure(text, labelFont_);
    const double arc = labelRadius_ * 2 * std::numbers::pi * layer.percentage;
    if (!(value > 0) || arc < std::max(size.width, size.height)) {
        layer.label.text.clear();
        return;
    }
    layer.label.text = std::move(text);
    layer.label.size = size;
}

void VlxPieChart::reloadData()
{
    auto source = dataSource_.lock();
    if (!source)
        return;
    // 1. Forget the selection.
    const auto old = sliceView_->sublayers;
    const std::size_t m = old.size();
    selectedSliceIndex_ = -1;
    for (std::size_t i = 0; i < m; ++i) {
        if (old[i]->isSelected)
            setSliceDeselectedAtIndex(std::ptrdiff_t(i));
    }
    // 2. The values; only positive ones take room.
    const std::size_t n = source->numberOfSlicesInPieChart(*this);
    std::vector<double> values(n);
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = source->pieChartValueForSliceAtIndex(*this, i);
        if (values[i] > 0)
            sum += values[i];
    }
    auto shareOf = [&](double value) { return sum > 0 && value > 0 ? value / sum : 0.0; };

    // 3. Nothing to show: the slices shrink to nothing at the start angle and stay.
    if (m > 0 && (n == 0 || !(sum > 0))) {
        for (const auto& layer : old) {
            layer->percentage = 0;
            updateLabelForLayer(*layer, 0);
            layer->startAngle = layer->endAngle = startPieAngle_;
        }
        animateSlices();
        return;
    }

    // 4. One layer per slice, in slice order: an old layer is kept at its place (and moves from
    // where it is) unless new slices have to be inserted before it.
    const bool firstFill = m == 0 && n > 0;
    std::ptrdiff_t surplus = std::ptrdiff_t(n) - std::ptrdiff_t(m);
    std::vector<std::shared_ptr<SliceLayer>> layers;
    double running = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double angle = 2 * std::numbers::pi * shareOf(values[i]);
        const double targetStart = startPieAngle_ + running;
        const double targetEnd = targetStart + angle;
        std::shared_ptr<SliceLayer> layer;
        if (i < m && (surplus <= 0 || old[i]->value == values[i])) {
            layer = old[i];
        } else {
            layer = createSliceLayer();
            layer->presentationStartAngle = firstFill ? startPieAngle_ : targetStart;
            layer->presentationEndAngle = firstFill ? startPieAngle_ : targetEnd;
            --surplus;
        }
        layer->value = values[i];
        layer->percentage = shareOf(values[i]);
        auto color = source->pieChartColorForSliceAtIndex(*this, i);
        layer->fillColor = color ? *color : defaultColorForSliceAtIndex(i);
        layer->text = source->pieChartTextForSliceAtIndex(*this, i);
        updateLabelForLayer(*layer, values[i]);
        layer->startAngle = targetStart;
        layer->endAngle = targetEnd;
        layer->zPosition = kShownZ;
        layer->lineWidth = 0;
        layers.push_back(std::move(layer));
        running += angle;
    }
    sliceView_->sublayers = std::move(layers);
    animateSlices();
}

void VlxPieChart::animateSlices()
{
    if (animation_) {
        ui::Animator::cancelValueAnimation(*animation_);
        animation_.reset();
    }
    struct Move {
        std::shared_ptr<SliceLayer> layer;
        double fromStart;
        double fromEnd;
    };
    std::vector<Move> moves;
    for (const auto& layer : sliceView_->sublayers)
        moves.push_back({ layer, layer->presentationStartAngle, layer->presentationEndAngle });
    auto land = [](const std::vector<Move>& all) {
        for (const auto& move : all) {
            move.layer->presentationStartAngle = move.layer->startAngle;
            move.layer->presentationEndAngle = move.layer->endAngle;
        }
    };
    if (!(animationSpeed_ > 0)) {
        land(moves);
        updateTimerFired();
        return;
    }
    std::weak_ptr<VlxPieChart> weak = std::static_pointer_cast<VlxPieChart>(sharedView());
    auto step = [weak, moves](double progress) {
        auto chart = weak.lock();
        if (!chart)
            return;
        for (const auto& move : moves) {
            auto& layer = *move.layer;
            layer.presentationStartAngle = move.fromStart + (layer.startAngle - move.fromStart) * progress;
            layer.presentationEndAngle = move.fromEnd + (layer.endAngle - move.fromEnd) * progress;
        }
        chart->updateTimerFired();
    };
    auto id = std::make_shared<ui::Animator::AnimationId>(0);
    auto done = [weak, moves, land, id](bool finished) {
        auto chart = weak.lock();
        if (!chart || !finished || chart->animation_ != *id)
            return;
        chart->animation_.reset();
        land(moves);
        chart->updateTimerFired();
    };
    *id = ui::Animator::animateValue(animationSpeed_, ui::AnimationCurve::EaseInOut, step, done);
    animation_ = *id;
    updateTimerFired();
}

void VlxPieChart::updateTimerFired()
{
    for (const auto& layer : sliceView_->sublayers) {
        const double start = layer->presentationStartAngle;
        const double end = layer->presentationEndAngle;
        gfx::Path path;
        path.moveTo(pieCenter_);
        path.addArc(pieCenter_, pieRadius_, start, end, gfx::ArcDirection::Clockwise);
        path.close();
        layer->path = std::move(path);
        const double middle = (start + end) / 2;
        double radius = labelRadius_;
        if (labelRadius_ >= pieRadius_) {
            // A label around the pie keeps its whole box clear of the pie's edge: a wide one
            // ("100.0%") at the side reaches further in than a narrow one at the top.
            const double reach = std::abs(std::cos(middle)) * layer->label.size.width / 2
                + std::abs(std::sin(middle)) * layer->label.size.height / 2;
            radius = std::max(radius, pieRadius_ + kOutsideLabelGap + reach);
        }
        layer->label.position = { pieCenter_.x + radius * std::cos(middle), pieCenter_.y + radius * std::sin(middle) };
    }
    sliceView_->setNeedsDisplay();
}

void VlxPieChart::setSliceSelectedAtIndex(std::ptrdiff_t index)
{
    const auto& layers = sliceView_->sublayers;
    if (!(selectedSliceOffsetRadius_ > 0) || index < 0 || std::size_t(index) >= layers.size())
        return;
    auto& layer = *layers[std::size_t(index)];
    if (layer.isSelected)
        return;
    const double middle = (layer.startAngle + layer.endAngle) / 2;
    layer.position = { layer.position.x + selectedSliceOffsetRadius_ * std::cos(middle),
        layer.position.y + selectedSliceOffsetRadius_ * std::sin(middle) };
    layer.isSelected = true;
    sliceView_->setNeedsDisplay();
}

void VlxPieChart::setSliceDeselectedAtIndex(std::ptrdiff_t index)
{
    const auto& layers = sliceView_->sublayers;
    if (!(selectedSliceOffsetRadius_ > 0) || index < 0 || std::size_t(index) >= layers.size())
        return;
    auto& layer = *layers[std::size_t(index)];
    if (!layer.isSelected)
        return;
    layer.position = { 0, 0 };
    layer.isSelected = false;
    sliceView_->setNeedsDisplay();
}

std::ptrdiff_t VlxPieChart::getCurrentSelectedOnTouch(ui::Point point)
{
    std::ptrdiff_t hit = -1;
    const auto& layers = sliceView_->sublayers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        auto& layer = *layers[i];
        if (layer.path.contains(point)) {
            layer.lineWidth = selectedSliceStroke_;
            layer.zPosition = kTouchedZ;
            hit = std::ptrdiff_t(i);
        } else {
            layer.zPosition = kShownZ;
            layer.lineWidth = 0;
        }
    }
    sliceView_->setNeedsDisplay();
    return hit;
}

void VlxPieChart::notifyDelegateOfSelectionChangeFrom(std::ptrdiff_t previous, std::ptrdiff_t next)
{
    auto delegate = delegate_.lock();
    auto tell = [&](void (VlxPieChartDelegate::*message)(VlxPieChart&, std::size_t), std::ptrdiff_t index) {
        if (delegate)
            (delegate.get()->*message)(*this, std::size_t(index));
    };
    if (previous != next) {
        if (previous != -1) {
            tell(&VlxPieChartDelegate::pieChartWillDeselectSliceAtIndex, previous);
            setSliceDeselectedAtIndex(previous);
            tell(&VlxPieChartDelegate::pieChartDidDeselectSliceAtIndex, previous);
        }
        if (next != -1) {
            tell(&VlxPieChartDelegate::pieChartWillSelectSliceAtIndex, next);
            setSliceSelectedAtIndex(next);
            selectedSliceIndex_ = next;
            tell(&VlxPieChartDelegate::pieChartDidSelectSliceAtIndex, next);
        } else {
            selectedSliceIndex_ = -1;
        }
        return;
    }
    const auto& layers = sliceView_->sublayers;
    if (next == -1 || !(selectedSliceOffsetRadius_ > 0) || std::size_t(next) >= layers.size())
        return;
    if (layers[std::size_t(next)]->isSelected) {
        tell(&VlxPieChartDelegate::pieChartWillDeselectSliceAtIndex, next);
        setSliceDeselectedAtIndex(next);
        tell(&VlxPieChartDelegate::pieChartDidDeselectSliceAtIndex, next);
        selectedSliceIndex_ = -1;
    } else {
        tell(&VlxPieChartDelegate::pieChartWillSelectSliceAtIndex, next);
        setSliceSelectedAtIndex(next);
        selectedSliceIndex_ = next;
        tell(&VlxPieChartDelegate::pieChartDidSelectSliceAtIndex, next);
    }
}

void VlxPieChart::clearTouchMarks()
{
    for (const auto& layer : sliceView_->sublayers) {
        layer->zPosition = kShownZ;
        layer->lineWidth = 0;
    }
    sliceView_->setNeedsDisplay();
}

void VlxPieChart::touchesBegan(const ui::TouchSet& touches)
{
    touchesMoved(touches);
}

void VlxPieChart::touchesMoved(const ui::TouchSet& touches)
{
    if (touches.empty())
        return;
    getCurrentSelectedOnTouch(touches.front()->locationInView(sliceView_.get()));
}

void VlxPieChart::touchesEnded(const ui::TouchSet& touches)
{
    if (touches.empty())
        return;
    auto hit = getCurrentSelectedOnTouch(touches.front()->locationInView(sliceView_.get()));
    notifyDelegateOfSelectionChangeFrom(selectedSliceIndex_, hit);
    touchesCancelled(touches);
}

void VlxPieChart::touchesCancelled(const ui::TouchSet&)
{
    clearTouchMarks();
}
