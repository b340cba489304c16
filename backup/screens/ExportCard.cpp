#include "backup/screens/ExportCard.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ChoiceList.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "interface/PopupLayout.h"

namespace {

constexpr double kMaximumCardWidth = 420;
constexpr double kCornerRadius = 8;
constexpr double kClosedScale = 0.4;
constexpr double kDimmingAlpha = 0.5;

// The soft shadow under the rows area.
void shadeRowsArea(ui::View& rows)
{
    rows.layer().setShadowColor(ui::Color::black());
    rows.layer().setShadowOffset({ 0, 3 });
    rows.layer().setShadowRadius(3);
    rows.layer().setShadowOpacity(0.1);
}

ui::Color dimmed()
{
    return ui::Color::black().withAlpha(kDimmingAlpha);
}

void spring(ui::Animator::Animations animations, ui::Animator::Completion completion = {})
{
    ui::Animator::animateWithDurationUsingSpring(ExportCard::kSpringSeconds, 0, 0.8, 0.5,
        ui::AnimationOptions::CurveLinear, std::move(animations), std::move(completion));
}

} // namespace

ExportCard ExportCard::add(
    ui::View& popup, const std::string& title, const std::string& identifier, std::function<void()> cancelled)
{
    ExportCard parts;
    popup.setClipsToBounds(true);
    parts.cover = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, popup.frame().size });
    popup.addSubview(parts.cover);
    parts.card = std::make_shared<ui::View>();
    parts.card->layer().setCornerRadius(kCornerRadius);
    parts.card->setClipsToBounds(true);
    parts.cover->addSubview(parts.card);

    parts.titleBar = std::make_shared<ui::View>();
    // Its buttons fill its height: their rings are kept inside the bar, not across its edge.
    parts.titleBar->setClipsToBounds(true);
    parts.card->addSubview(parts.titleBar);
    parts.title = std::make_shared<ui::Label>();
    parts.title->setText(title);
    parts.title->setFont(ui::Font::named("Avenir-Heavy", 18));
    parts.title->setTextAlignment(ui::TextAlignment::Center);
    parts.titleBar->addSubview(parts.title);
    parts.cancel = makeBarButton(base::L("Cancel"), identifier + ".cancel");
    parts.cancel->setKeyRole(ui::KeyRole::Cancel);
    parts.cancel->addAction(
        [cancelled = std::move(cancelled)](ui::Control&) {
            if (cancelled)
                cancelled();
        },
        ui::ControlEvents::TouchUpInside);
    parts.titleBar->addSubview(parts.cancel);
    return parts;
}

std::shared_ptr<ui::Button> ExportCard::makeBarButton(const std::string& title, const std::string& identifier)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(title);
    button->setAccessibilityIdentifier(identifier);
    button->titleLabel().setFont(ui::Font::named("Avenir-Medium", 17));
    return button;
}

std::shared_ptr<ui::View> ExportCard::makeRowsArea()
{
    auto rows = std::make_shared<ui::View>();
    shadeRowsArea(*rows);
    return rows;
}

std::shared_ptr<ui::ChoiceList> ExportCard::makeChoiceArea()
{
    auto rows = std::make_shared<ui::ChoiceList>();
    shadeRowsArea(*rows);
    return rows;
}

std::shared_ptr<ui::Button> ExportCard::makeRow(const std::string& identifier, int index)
{
    auto row = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    row->setAccessibilityIdentifier(identifier + ".row" + std::to_string(index));
    // A row made again for a new value (a period chosen) stands for the same row: the focus that
    // was on it comes back to it.
    row->setFocusIdentity(identifier + ".row" + std::to_string(index));
    row->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_);
    return row;
}

std::shared_ptr<ui::View> ExportCard::makeHairline()
{
    auto line = std::make_shared<ui::View>();
    line->setBackgroundColor(
        AppThemeConfig::instance().getTheme()->fg_color_set_.detail_text_font_color_.withAlpha(0.2));
    line->setUserInteractionEnabled(false);
    return line;
}

ui::Rect ExportCard::hairlineFrame(double width)
{
    return { { kTextInset, kRowHeight - 0.5 }, { width - kTextInset, 0.5 } };
}

void ExportCard::setColors() const
{
    auto theme = AppThemeConfig::instance().getTheme();
    card->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    titleBar->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    title->setTextColor(theme->fg_color_set_.text_font_color_);
    cancel->setTitleColor(theme->fg_color_set_.theme_font_color_);
}

double ExportCard::cardWidth(ui::Size size)
{
    return std::min(size.width - 2 * kCardMargin, kMaximumCardWidth);
}

double ExportCard::layout(const ui::Rect& bounds, double height) const
{
    const auto size = bounds.size;
    cover->setFrame(bounds);
    const double width = cardWidth(size);
    card->setBounds({ { 0, 0 }, { width, height } });
    card->setCenter({ size.width / 2, size.height / 2 });
    titleBar->setFrame({ { 0, 0 }, { width, PopupLayout::kTitleBarHeight } });
    cancel->setFrame({ { 0, 0 }, { kBarButtonWidth, PopupLayout::kTitleBarHeight } });
    title->setFrame({ { kBarButtonWidth, 0 }, { width - 2 * kBarButtonWidth, PopupLayout::kTitleBarHeight } });
    return width;
}

void ExportCard::growIn(const std::shared_ptr<ui::View>& cover, const std::shared_ptr<ui::View>& card, Dimming dimming)
{
    card->setTransform(card->transform().scaled(kClosedScale, kClosedScale));
    card->setAlpha(0);
    if (dimming != Dimming::None)
        cover->setBackgroundColor(dimming == Dimming::AtOnce ? dimmed() : ui::Color::clear());
    spring([cover, card, dimming] {
        card->setAlpha(1);
        card->setTransform(ui::AffineTransform::identity());
        if (dimming == Dimming::AsItOpens)
            cover->setBackgroundColor(dimmed());
    });
}

void ExportCard::slideIn(
    const std::shared_ptr<ui::View>& cover, const std::shared_ptr<ui::View>& card, double distance, Dimming dimming)
{
    cover->setTransform(cover->transform().translated(0, distance));
    card->setAlpha(0);
    if (dimming != Dimming::None)
        cover->setBackgroundColor(dimming == Dimming::AtOnce ? dimmed() : ui::Color::clear());
    spring([cover, card, dimming] {
        card->setAlpha(1);
        cover->setTransform(ui::AffineTransform::identity());
        if (dimming == Dimming::AsItOpens)
            cover->setBackgroundColor(dimmed());
    });
}

void ExportCard::shrinkOut(const std::shared_ptr<ui::View>& popup, const std::shared_ptr<ui::View>& cover,
    const std::shared_ptr<ui::View>& card)
{
    spring(
        [cover, card] {
            card->setTransform(card->transform().scaled(kClosedScale, kClosedScale));
            card->setAlpha(0);
            cover->setBackgroundColor(ui::Color::clear());
        },
        [popup](bool) { popup->removeFromSuperview(); });
}

void ExportCard::slideOut(const std::shared_ptr<ui::View>& popup, const std::shared_ptr<ui::View>& cover,
    const std::shared_ptr<ui::View>& card, double distance)
{
    spring(
        [cover, card, distance] {
            card->setAlpha(0);
            cover->setTransform(cover->transform().translated(0, distance));
        },
        [popup](bool) { popup->removeFromSuperview(); });
}
