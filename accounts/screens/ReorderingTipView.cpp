#include "accounts/screens/ReorderingTipView.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "accounts/screens/AccountSettingsManager.h"
#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "interface/accounts/AccountScreenParts.h"

namespace {
using accountparts::makeTextButton;
using accountparts::theme;
using accountparts::whileAlive;

constexpr double kPanelWidth = 300;
constexpr double kPanelHeight = 220;
constexpr double kTipPadding = 20;

} // namespace

std::shared_ptr<ReorderingTipView> ReorderingTipView::make(const ui::Rect& frame)
{
    auto view = std::make_shared<ReorderingTipView>(frame);
    view->setup();
    view->openInAnimation();
    return view;
}

ReorderingTipView::ReorderingTipView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void ReorderingTipView::setup()
{
    const auto theme = AppThemeConfig::instance().getTheme();
    bgView_ = std::make_shared<ui::View>();
    addSubview(bgView_);
    popupView_ = std::make_shared<ui::View>();
    popupView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    popupView_->layer().setCornerRadius(10);
    addSubview(popupView_);
    titleLabel_ = std::make_shared<ui::Label>();
    titleLabel_->setText(base::L("Reorder Accounts"));
    titleLabel_->setFont(ui::Font::named("Avenir-Heavy", 18));
    titleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    popupView_->addSubview(titleLabel_);
    messageLabel_ = std::make_shared<ui::Label>();
    messageLabel_->setText(base::L("Press and hold an account, then drag it up or down to its new place."));
    messageLabel_->setFont(ui::Font::named("Avenir-Book", 15));
    messageLabel_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    messageLabel_->setTextAlignment(gfx::TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    popupView_->addSubview(messageLabel_);
    closeButton_ = makeTextButton(base::L("Got it"), "Avenir-Heavy", 17, "ReorderingTipView.close",
        whileAlive(std::static_pointer_cast<ReorderingTipView>(sharedView()), &ReorderingTipView::closeButtonTapped));
    closeButton_->setTitleColor(theme->fg_color_set_.theme_font_color_);
    popupView_->addSubview(closeButton_);
}

void ReorderingTipView::layoutSubviews()
{
    const auto size = bounds().size;
    bgView_->setFrame({ { 0, 0 }, size });
    const double width = std::min(kPanelWidth, size.width - 2 * kTipPadding);
    popupView_->setFrame({ { (size.width - width) / 2, (size.height - kPanelHeight) / 2 }, { width, kPanelHeight } });
    titleLabel_->setFrame({ { kTipPadding, kTipPadding }, { width - 2 * kTipPadding, 30 } });
    messageLabel_->setFrame({ { kTipPadding, kTipPadding + 40 }, { width - 2 * kTipPadding, 90 } });
    closeButton_->setFrame({ { 0, kPanelHeight - 60 }, { width, 50 } });
}

void ReorderingTipView::closeButtonTapped()
{
    AccountSettingsManager::setShowReorderTip("NO");
    closeInAnimation();
    base::trace("Reordering tip closed");
}

void ReorderingTipView::openInAnimation()
{
    popupView_->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
    bgView_->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<ReorderingTipView> weak = std::static_pointer_cast<ReorderingTipView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 1.0, 1.0, ui::AnimationOptions::CurveLinear, [weak] {
        if (auto tip = weak.lock()) {
            tip->popupView_->setTransform(ui::AffineTransform::identity());
            tip->bgView_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
        }
    });
}

void ReorderingTipView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    auto self = std::static_pointer_cast<ReorderingTipView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 1.0, 1.0, ui::AnimationOptions::CurveLinear,
        [self] {
            self->popupView_->setTransform(ui::AffineTransform::makeScale(0.2, 0.2));
            self->popupView_->setAlpha(0);
            self->bgView_->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) { self->removeFromSuperview(); });
}
