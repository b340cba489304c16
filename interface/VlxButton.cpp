#include "interface/VlxButton.h"

#include "platform/ui/Animator.h"

#include "interface/HapticManager.h"

namespace {

constexpr double kPressSeconds = 0.2;
constexpr double kPressDamping = 1.0;
constexpr double kPressVelocity = 1.0;
constexpr double kReleaseSeconds = 0.4;
constexpr double kReleaseDamping = 0.5;
constexpr double kReleaseVelocity = 0.5;

} // namespace

VlxButton::VlxButton(const ui::Rect& frame)
    : ui::Button(ui::ButtonType::Custom, frame)
{
    setupButtons();
}

void VlxButton::setupButtons()
{
    setAdjustsImageWhenHighlighted(false);
    addAction([this](ui::Control&) { buttonPress(); }, ui::ControlEvents::TouchDown);
    addAction([this](ui::Control&) { buttonRelease(); },
        ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchDragExit | ui::ControlEvents::TouchCancel);
}

void VlxButton::buttonPress()
{
    ui::Animator::animateWithDurationUsingSpring(kPressSeconds, 0, kPressDamping, kPressVelocity,
        ui::AnimationOptions::CurveLinear,
        [this] { setTransform(ui::AffineTransform::makeScale(kPressedScale, kPressedScale)); });
    HapticManager::sharedManager().provideHapticFeedback();
}

void VlxButton::buttonRelease()
{
    ui::Animator::animateWithDurationUsingSpring(kReleaseSeconds, 0, kReleaseDamping, kReleaseVelocity,
        ui::AnimationOptions::CurveLinear, [this] { setTransform(ui::AffineTransform::identity()); });
}
