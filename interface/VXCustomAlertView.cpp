#include "interface/VXCustomAlertView.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"

namespace {
// The card: a fixed size in the middle of the screen, title on top, buttons along the bottom.
constexpr ui::Size kCardSize { 280, 180 };
constexpr double kPadding = 16;
constexpr double kTitleHeight = 28;
constexpr double kButtonHeight = 44;
constexpr double kCardRadius = 10;
constexpr double kClosedScale = 0.4;
constexpr double kAlertBackdropAlpha = 0.5;

} // namespace

VXCustomAlertView::VXCustomAlertView()
    : ui::View(ui::Screen::main().bounds())
{
    auto bounds = ui::Screen::main().bounds();
    bgView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, bounds.size });
    addSubview(bgView_);

    ui::Point origin { (bounds.size.width - kCardSize.width) / 2, (bounds.size.height - kCardSize.height) / 2 };
    popupView_ = std::make_shared<ui::View>(ui::Rect { origin, kCardSize });
    popupView_->layer().setCornerRadius(kCardRadius);
    popupView_->layer().setShadowColor(ui::Color::black());
    popupView_->layer().setShadowOffset({ 0, 1 });
    popupView_->layer().setShadowRadius(2);
    popupView_->layer().setShadowOpacity(0.2);
    bgView_->addSubview(popupView_);

    double inner = kCardSize.width - 2 * kPadding;
    alertLabel_ = std::make_shared<ui::Label>(ui::Rect { { kPadding, kPadding }, { inner, kTitleHeight } });
    alertLabel_->setFont(ui::Font::named("Avenir-Heavy", 17));
    alertLabel_->setTextAlignment(ui::TextAlignment::Center);
    popupView_->addSubview(alertLabel_);

    double messageTop = kPadding + kTitleHeight;
    messageLabel_ = std::make_shared<ui::Label>(
        ui::Rect { { kPadding, messageTop }, { inner, kCardSize.height - messageTop - kButtonHeight } });
    messageLabel_->setFont(ui::Font::named("Avenir-Book", 15));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setTextAlignment(ui::TextAlignment::Center);
    popupView_->addSubview(messageLabel_);

    double half = kCardSize.width / 2;
    double buttonTop = kCardSize.height - kButtonHeight;
    cancelBtn_ = ui::Button::buttonWithType(ui::ButtonType::System);
    cancelBtn_->setFrame(ui::Rect { { 0, buttonTop }, { half, kButtonHeight } });
    cancelBtn_->setTitle(base::L("Cancel"));
    cancelBtn_->addAction([this](ui::Control&) { cancelButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    popupView_->addSubview(cancelBtn_);
    okBtn_ = ui::Button::buttonWithType(ui::ButtonType::System);
    okBtn_->setFrame(ui::Rect { { half, buttonTop }, { half, kButtonHeight } });
    okBtn_->setTitle(base::L("OK"));
    okBtn_->addAction([this](ui::Control&) { yesButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    // Enter is OK and Escape is Cancel, so the focus starts on OK.
    okBtn_->setKeyRole(ui::KeyRole::Default);
    cancelBtn_->setKeyRole(ui::KeyRole::Cancel);
    popupView_->addSubview(okBtn_);

    setColors();
}

void VXCustomAlertView::alertWithTitle(
    const std::string& title, const std::string& message, std::function<void(bool)> completion)
{
    completionHandler_ = std::move(completion);
    alertLabel_->setText(title);
    messageLabel_->setText(message);
}

void VXCustomAlertView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    popupView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    alertLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    messageLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    okBtn_->setTitleColor(theme->fg_color_set_.theme_font_color_);
    cancelBtn_->setTitleColor(theme->fg_color_set_.theme_font_color_);
}

void VXCustomAlertView::show()
{
    auto* top = AppCentral::instance().currentTopViewController();
    if (!top)
        return;
    showInView(*top->view());
}

void VXCustomAlertView::showInView(ui::View& parent)
{
    // Named in the log by its title, as the app's other questions are, for the window tests.
    base::trace("Asked: " + alertLabel_->text());
    // Modal over `parent`: it holds the keys while it shows, and takes only those pressed from now.
    ui::presentOverlay(parent, std::static_pointer_cast<ui::View>(shared_from_this()));
    ui::HeldInput::alertShown();
    openInAnimation();
}

void VXCustomAlertView::openInAnimation()
{
    popupView_->setTransform(popupView_->transform().scaled(kClosedScale, kClosedScale));
    bgView_->setBackgroundColor(ui::Color::clear());
    popupView_->setAlpha(0);
    ui::Animator::animateWithDuration(kAnimationSeconds, [this] {
        popupView_->setAlpha(1);
        popupView_->setTransform(ui::AffineTransform::identity());
        bgView_->setBackgroundColor(ui::Color::black().withAlpha(kAlertBackdropAlpha));
    });
}

void VXCustomAlertView::closeInAnimation()
{
    auto self = shared_from_this();
    ui::Animator::animateWithDuration(
        kAnimationSeconds,
        [this] {
            popupView_->setTransform(popupView_->transform().scaled(kClosedScale, kClosedScale));
            popupView_->setAlpha(0);
            bgView_->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) { std::static_pointer_cast<ui::View>(self)->removeFromSuperview(); });
}

void VXCustomAlertView::answer(bool ok)
{
    if (answered_)
        return;
    answered_ = true;
    if (completionHandler_)
        completionHandler_(ok);
    closeInAnimation();
}

void VXCustomAlertView::yesButtonTapped()
{
    answer(true);
}
void VXCustomAlertView::cancelButtonTapped()
{
    answer(false);
}
