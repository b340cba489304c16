#include "settings/IntroGuideAppThemesView.h"

#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "interface/HexColor.h"

namespace {

constexpr double kSpringSeconds = 0.5;

} // namespace

IntroGuideAppThemesView::IntroGuideAppThemesView(
    const ui::Rect& frame, std::shared_ptr<IntroGuideAppThemesViewDelegate> delegate)
    : ui::View(frame)
    , introDelegate_(std::move(delegate))
{
    registerOutlet("popupView_", popupView_);
    registerOutlet("okBtn_", okBtn_);
    registerAction("okButtonTapped", [this](ui::Control& sender) { okButtonTapped(sender); });
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    setup();
}

void IntroGuideAppThemesView::setup()
{
    ui::InterfaceFile::Contents contents;
    if (auto status = ui::InterfaceFile::load("IntroGuideAppThemesView", *this, contents); !status.isOk()) {
        base::log("IntroGuideAppThemesView -> " + status.message());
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

void IntroGuideAppThemesView::setColors()
{
    setBackgroundColor(ui::Color::clear());
    bgView_->setBackgroundColor(ui::Color::black().withAlpha(0.7));
    if (auto button = okBtn_.lock())
        button->layer().setBorderColor(colorWithHexString("ff6f26").value_or(ui::Color::white()));
}

void IntroGuideAppThemesView::openInAnimation()
{
    auto popup = popupView_.lock();
    if (!popup)
        return;
    bgView_->setBackgroundColor(ui::Color::clear());
    popup->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
    popup->setAlpha(0);
    std::weak_ptr<ui::View> weakBackground = bgView_;
    std::weak_ptr<ui::View> weakPopup = popup;
    ui::Animator::animateWithDurationUsingSpring(
        kSpringSeconds, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear, [weakBackground, weakPopup] {
            if (auto popup = weakPopup.lock()) {
                popup->setAlpha(1);
                popup->setTransform(ui::AffineTransform::identity());
            }
            if (auto background = weakBackground.lock())
                background->setBackgroundColor(ui::Color::black().withAlpha(0.5));
        });
}

void IntroGuideAppThemesView::closeInAnimation()
{
    auto self = std::static_pointer_cast<IntroGuideAppThemesView>(sharedView());
    std::weak_ptr<ui::View> weakPopup = popupView_;
    ui::Animator::animateWithDurationUsingSpring(
        kSpringSeconds, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [self, weakPopup] {
            if (self->bgView_)
                self->bgView_->setBackgroundColor(ui::Color::clear());
            if (auto popup = weakPopup.lock()) {
                popup->setAlpha(0);
                popup->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
            }
        },
        [self](bool) { self->removeFromSuperview(); });
}

void IntroGuideAppThemesView::okButtonTapped(ui::Control&)
{
    if (introDelegate_)
        introDelegate_->didIntroGuideOkButtonTapped();
    closeInAnimation();
}
