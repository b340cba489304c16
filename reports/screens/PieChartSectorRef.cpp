#include "reports/screens/PieChartSectorRef.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/NumberFormatter.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "reports/screens/PieChartRender.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr ui::Size kPopupSize { 143, 55 };

const PCColor kPalette[]
    = { { 1, 0.439f, 0.027f }, { 0.901f, 0.949f, 0.427f }, { 0.0431f, 0.489f, 0.8901f }, { 1, 0.219f, 0.066f },
          { 0.431f, 0.858f, 0.952f }, { 0.89f, 0.352f, 0.721f }, { 1, 0.917f, 0.227f }, { 0.086f, 0.874f, 0.141f } };

} // namespace

PieChartSectorRef::PieChartSectorRef(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());
    setFrame(frame);
    popup_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, kPopupSize });
    popup_->setTag(kPopupTag);
    popup_->setHidden(true);
    popup_->setBackgroundColor(ui::Color::white());
    popup_->layer().setCornerRadius(8);
    popup_->layer().setBorderWidth(1);
    popup_->layer().setBorderColor(ui::Color::rgb(0.65, 0.65, 0.65));
    auto text = std::make_shared<ui::Label>(ui::Rect { { 10, 0 }, { 123, 39 } });
    text->setTag(kPopupLabelTag);
    text->setFont(ui::Font::named("Verdana", 16));
    text->setTextAlignment(gfx::TextAlignment::Center);
    text->setAdjustsFontSizeToFitWidth(true);
    text->setTextColor(ui::Color::black());
    popup_->addSubview(text);
    addSubview(popup_);
}

void PieChartSectorRef::setFrame(const ui::Rect& frame)
{
    ui::View::setFrame(frame);
    fontSize_ = std::max(9, int(frame.size.width / 20));
    centerX_ = frame.size.width / 2;
    centerY_ = frame.size.height / 2;
    radius_ = 90;
    setNeedsDisplay();
}

void PieChartSectorRef::addSlicePortion(float portion, const std::string& name)
{
    sliceNames_.push_back(name);
    slicePortions_.push_back(portion);
    slicePointsIn01_.push_back(slicePointsIn01_.back() + portion);
    addLabelForLastName();
}

void PieChartSectorRef::addSlicePortion(float portion, const std::string& name, const std::string& realValue)
{
    sliceNames_.push_back(name);
    slicePortions_.push_back(portion);
    slicePointsIn01_.push_back(slicePointsIn01_.back() + portion);
    addLabelForLastName(realValue);
}

void PieChartSectorRef::addLabelForLastName()
{
    addLabel(sliceNames_.back(), false);
}

void PieChartSectorRef::addLabelForLastName(const std::string& text)
{
    addLabel(text, true);
}

void PieChartSectorRef::addLabel(const std::string& text, bool givenText)
{
    if (sliceNames_.back().empty()) {
        nameLabels_.push_back(nullptr);
        return;
    }
    gfx::TextStyle style;
    style.font = ui::Font::boldSystemFontOfSize(fontSize_).description();
    const auto size = gfx::measureText(text, style, { 0, 1e6 }).size;
    const double gx = (bounds().size.width - size.width) / 2;
    const double gy = (bounds().size.height - size.height) / 2;
    // Where the middle ray of the slice leaves the box of half-size gx by gy.
    const double theta = std::atan2(gy, gx);
    const double limits[] = { theta, kPi - theta, kPi + theta, 2 * kPi - theta };
    const std::size_t last = sliceNames_.size() - 1;
    const double middle = (slicePointsIn01_[last] + slicePointsIn01_[last + 1]) * kPi;
    int side = 4;
    for (int k = 0; k < 4; ++k) {
        if (limits[k] >= middle) {
            side = k;
            break;
        }
    }
    ui::Point offset;
    switch (side) {
    case 1:
        offset = { gy * std::cos(middle) / std::sin(middle), gy };
        break;
    case 2:
        offset = { -gx, -gx * std::tan(middle) };
        break;
    case 3:
        offset = { -gy * std::cos(middle) / std::sin(middle), -gy };
        break;
    default:
        offset = { gx, gx * std::tan(middle) };
        break;
    }
    const auto current = AppThemeConfig::instance().getTheme();
    auto label = std::make_shared<ui::Label>(ui::Rect {
        { std::trunc(centerX_ + offset.x - size.width / 2), std::trunc(centerY_ + offset.y - size.height / 2) },
        { size.width + 5, size.height + 5 } });
    label->setText(text);
    label->setFont(ui::Font::named("Verdana", 12));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->layer().setBorderColor(ui::Color::rgb(0.65, 0.65, 0.65));
    label->layer().setBorderWidth(1);
    label->layer().setCornerRadius(6);
    label->setClipsToBounds(true);
    label->setBackgroundColor(current->bg_color_set_.text_bg_color_);
    label->setTextColor(ui::Color::rgb(0.23, 0.23, 0.23));
    label->setShadowColor(ui::Color::white());
    label->setShadowOffset({ 0, 0.5 });
    label->setUserInteractionEnabled(true);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    if (!givenText)
        press->setMinimumPressDuration(0.25);
    std::weak_ptr<PieChartSectorRef> weak = std::static_pointer_cast<PieChartSectorRef>(sharedView());
    press->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (auto sectors = weak.lock())
            sectors->longPressEventDetected(static_cast<ui::LongPressGestureRecognizer&>(recognizer));
    });
    label->addGestureRecognizer(press);
    nameLabels_.push_back(label);
    addSubview(label);
    if (givenText)
        bringSubviewToFront(label.get());
    leaderLines_.push_back({ { gx, gy }, label->center() });
    setNeedsDisplay();
}

double PieChartSectorRef::pointAtIndex(int index) const
{
    const int count = int(slicePointsIn01_.size());
    return slicePointsIn01_[std::size_t(((index % count) + count) % count)];
}

PCColor PieChartSectorRef::getRGBForIndex(std::size_t index) const
{
    if (!colors_.empty())
        return colors_[index % colors_.size()];
    return paletteColor(index);
}

PCColor PieChartSectorRef::paletteColor(std::size_t index)
{
    if (index < 8)
        return kPalette[index];
    const double i = double(index);
    return { float(0.5 + 0.5 * std::cos(6 - i)), float(0.5 + 0.5 * std::sin(6 - i)),
        float(0.5 + 0.5 * std::cos(1.5 * (6 - i) + kPi / 4)) };
}

void PieChartSectorRef::draw(gfx::Context& context, const ui::Rect&)
{
    if (slicePortions_.empty())
        return;
    gfx::StrokeStyle line;
    line.lineWidth = 1;
    for (const auto& leader : leaderLines_) {
        gfx::Path path;
        path.moveTo(leader.from);
        path.lineTo(leader.to);
        context.strokePath(path, ui::Color::rgb(0.65, 0.65, 0.65), line);
    }
    const ui::Point center { centerX_, centerY_ };
    context.fillPath(gfx::Path::oval({ { centerX_ - radius_, centerY_ - radius_ }, { 2 * radius_, 2 * radius_ } }),
        ui::Color::white());
    gfx::StrokeStyle edge;
    edge.lineWidth = 0.5;
    for (std::size_t i = 0; i < slicePortions_.size(); ++i) {
        gfx::Path wedge;
        wedge.moveTo(center);
        wedge.addArc(center, radius_, 2 * kPi * pointAtIndex(int(i)), 2 * kPi * pointAtIndex(int(i) + 1),
            gfx::ArcDirection::Clockwise);
        wedge.close();
        const auto colour = getRGBForIndex(i);
        context.fillPath(wedge, ui::Color::rgb(colour.red, colour.green, colour.blue));
        gfx::Context::SavedState saved(context);
        context.clipToPath(wedge);
        context.strokePath(wedge, ui::Color::rgb(0, 0, 0, 0.2), edge);
    }
}

void PieChartSectorRef::longPressEventDetected(ui::LongPressGestureRecognizer& recognizer)
{
    auto* label = dynamic_cast<ui::Label*>(recognizer.view());
    if (!label)
        return;
    auto render = render_.lock();
    if (recognizer.state() == ui::GestureRecognizerState::Began) {
        if (render)
            render->bringPieChartRenderFront();
        popup_->setHidden(false);
        bringSubviewToFront(popup_.get());
        auto* text = dynamic_cast<ui::Label*>(popup_->viewWithTag(kPopupLabelTag));
        if (text) {
            auto amount = base::Decimal::fromString(label->text());
            text->setText(isDoubleTapped_ && amount ? getCurrency(*amount) : label->text());
        }
        const auto frame = label->frame();
        if (frame.origin.x < 0)
            return;
        double x = frame.origin.x;
        if (x >= 210)
            x = frame.origin.x - 143 + frame.size.width;
        else if (x >= 90)
            x = frame.origin.x - 72 + frame.size.width * 0.5;
        popup_->setFrame({ { x, frame.origin.y - kPopupSize.height }, kPopupSize });
        return;
    }
    if (recognizer.state() == ui::GestureRecognizerState::Ended
        || recognizer.state() == ui::GestureRecognizerState::Cancelled) {
        if (render)
            render->sendPieChartRenderBack();
        sendSubviewToBack(popup_.get());
        popup_->setHidden(true);
    }
}

std::string PieChartSectorRef::getCurrency(const base::Decimal& amount) const
{
    auto root = rootViewCtrl_.lock();
    auto account = root ? root->defaultAccount() : nullptr;
    auto formatter = account ? AmountFormatter().getNumberFormatter(account) : nullptr;
    return AmountFormatter::amountText(formatter.get(), amount);
}

std::shared_ptr<PieChartSectorRef> PieChartSectorRef::pieChartSampleWithFrame(const ui::Rect& frame)
{
    auto sample = std::make_shared<PieChartSectorRef>(frame);
    const std::pair<const char*, float> slices[] = { { "Orange", 0.1f }, { "Fandango", 0.2f }, { "Blue", 0.1f },
        { "Cerulean", 0.1f }, { "Green", 0.3f }, { "Yellow", 0.1f }, { "Pink", 0.1f } };
    for (const auto& [name, portion] : slices)
        sample->addSlicePortion(portion, name);
    return sample;
}
