#include "settings/screens/IntroThemesPopupView.h"

#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"

#include "interface/HexColor.h"

namespace {

constexpr double kPopupSpringSeconds = 0.5;
constexpr double kPopupScale = 0.4;

} // namespace

IntroThemesPopupView::IntroThemesPopupView(const ui::Rect& frame, std::string fileName)
    : ui::View(frame)
    , fileName_(std::move(fileName))
{
    registerOutlet("popupView_", popupView_);
    registerOutlet("okBtn_", okBtn_);
    registerAction("okButtonTapped", [this](ui::Control& sender) { okButtonTapped(sender); });
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
}

void IntroThemesPopupView::setup()
{
    ui::InterfaceFile::Contents contents;
    if (auto status = ui::InterfaceFile::load(fileName_, *this, contents); !status.isOk()) {
        base::log(fileName_ + " -> " + status.message());
        return;
    }
    bgView_ = contents.lastTopLevelObject();
    if (!bgView_)
        return;
    bgView_->setFrame(bounds());
    addSubview(bgView_);
    if (auto button = okBtn_.lock()) {
        button->layer().setBorderWidth(1);
        button->layer().setCornerRadius(button->frame().size.height / 2);
    }
    setColors();
    openInAnimation();
}

void IntroThemesPopupView::setColors()
{
    setBackgroundColor(ui::Color::clear());
    bgView_->setBackgroundColor(ui::Color::black().withAlpha(0.7));
    if (auto button = okBtn_.lock())
        button->layer().setBorderColor(colorWithHexString("ff6f26").value_or(ui::Color::white()));
}

void IntroThemesPopupView::openInAnimation()
{
    auto popup = popupView_.lock();
    if (!popup)
        return;
    bgView_->setBackgroundColor(ui::Color::clear());
    popup->setTransform(ui::AffineTransform::makeScale(kPopupScale, kPopupScale));
    popup->setAlpha(0);
    std::weak_ptr<ui::View> weakBackground = bgView_;
    std::weak_ptr<ui::View> weakPopup = popup;
    ui::Animator::animateWithDurationUsingSpring(
        kPopupSpringSeconds, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear, [weakBackground, weakPopup] {
            if (auto popup = weakPopup.lock()) {
                popup->setAlpha(1);
                popup->setTransform(ui::AffineTransform::identity());
            }
            if (auto background = weakBackground.lock())
                background->setBackgroundColor(ui::Color::black().withAlpha(0.5));
        });
}

void IntroThemesPopupView::closeInAnimation()
{
    auto self = std::static_pointer_cast<IntroThemesPopupView>(sharedView());
    std::weak_ptr<ui::View> weakPopup = popupView_;
    ui::Animator::animateWithDurationUsingSpring(
        kPopupSpringSeconds, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [self, weakPopup] {
            if (self->bgView_)
                self->bgView_->setBackgroundColor(ui::Color::clear());
            if (auto popup = weakPopup.lock()) {
                popup->setAlpha(0);
                popup->setTransform(ui::AffineTransform::makeScale(kPopupScale, kPopupScale));
            }
        },
        [self](bool) {
            self->didClose();
            self->removeFromSuperview();
        });
}
