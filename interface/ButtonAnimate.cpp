#include "interface/ButtonAnimate.h"

#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"

namespace {

void addPulse(ui::View& view)
{
    ui::BasicAnimation pulse;
    pulse.keyPath = "transform.scale";
    pulse.fromValue = 0.95;
    pulse.toValue = 1.0;
    pulse.duration = 0.2;
    pulse.autoreverses = true;
    pulse.repeatCount = 2;
    pulse.spring = ui::SpringParameters { .dampingRatio = 1.0, .initialVelocity = 0.5 };
    view.layer().addAnimation(std::move(pulse), "pulse");
}

} // namespace

void pulsate(ui::Button& button)
{
    addPulse(button);
}

void pulsateView(const std::shared_ptr<ui::View>& view)
{
    if (view)
        addPulse(*view);
}
