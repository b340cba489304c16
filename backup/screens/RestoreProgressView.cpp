#include "backup/screens/RestoreProgressView.h"

#include "platform/base/Localization.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "backup/screens/BackupProgressBar.h"
#include "interface/AppThemeConfig.h"

namespace {

constexpr double kCardWidth = 280;
constexpr double kCardHeight = 126;
constexpr double kInset = 20;
constexpr double kBarHeight = 6;
constexpr double kDimAlpha = 0.45;

} // namespace

RestoreProgressView::RestoreProgressView(const ui::Rect& frame)
    : ui::View(frame)
{
    setAccessibilityIdentifier(kIdentifier);
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);

    card_ = std::make_shared<ui::View>(ui::Rect { {}, { kCardWidth, kCardHeight } });
    card_->layer().setCornerRadius(10);
    card_->layer().setShadowColor(ui::Color::black());
    card_->layer().setShadowOpacity(0.1);
    card_->layer().setShadowRadius(3);
    card_->layer().setShadowOffset({ 0, 3 });
    addSubview(card_);

    titleLabel_ = std::make_shared<ui::Label>(ui::Rect { { kInset, 18 }, { kCardWidth - 2 * kInset, 24 } });
    titleLabel_->setFont(ui::Font::named("Avenir-Heavy", 17));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setText(base::L("Restoring Backup"));
    card_->addSubview(titleLabel_);

    stepLabel_ = std::make_shared<ui::Label>(ui::Rect { { kInset, 48 }, { kCardWidth - 2 * kInset, 40 } });
    stepLabel_->setFont(ui::Font::named("Avenir-Book", 14));
    stepLabel_->setTextAlignment(ui::TextAlignment::Center);
    stepLabel_->setNumberOfLines(2);
    stepLabel_->setAccessibilityIdentifier("RestoreProgressView.step");
    card_->addSubview(stepLabel_);

    progressBar_ = std::make_shared<BackupProgressBar>(
        ui::Rect { { kInset, 96 }, { kCardWidth - 2 * kInset - 30, kBarHeight } });
    progressBar_->setAccessibilityIdentifier("RestoreProgressView.bar");
    card_->addSubview(progressBar_);

    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Medium);
    spinner_->setFrame({ { kCardWidth - kInset - 20, 89 }, { 20, 20 } });
    spinner_->startAnimating();
    card_->addSubview(spinner_);

    setColors();
}

void RestoreProgressView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    setBackgroundColor(ui::Color::black().withAlpha(kDimAlpha));
    card_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    titleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    stepLabel_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    progressBar_->setColors(theme->bg_color_set_.non_text_bg_color_, theme->fg_color_set_.theme_font_color_);
    spinner_->setColor(theme->fg_color_set_.theme_font_color_);
}

void RestoreProgressView::setStep(const std::string& text, float progress)
{
    stepLabel_->setText(text);
    progressBar_->setProgress(progress, true);
}

std::string RestoreProgressView::stepText() const
{
    return stepLabel_->text();
}

float RestoreProgressView::progress() const
{
    return progressBar_->progress();
}

bool RestoreProgressView::isSpinning() const
{
    return spinner_->isAnimating();
}

void RestoreProgressView::stopSpinning()
{
    spinner_->stopAnimating();
}

void RestoreProgressView::layoutSubviews()
{
    auto size = bounds().size;
    card_->setFrame(
        { { (size.width - kCardWidth) / 2, (size.height - kCardHeight) / 2 }, { kCardWidth, kCardHeight } });
}
