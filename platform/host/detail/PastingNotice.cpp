#include "platform/host/detail/PastingNotice.h"

#include "platform/base/Localization.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Label.h"

namespace host::detail {

namespace {

    // A one-off card of the host's own, not part of any screen's design.
    constexpr double kPadding = 12;
    constexpr double kFontSize = 15;
    // Clear of a tab bar at the foot of the screen (49 points high) and of its shadow.
    constexpr double kAboveFoot = 72;

} // namespace

PastingNotice::PastingNotice()
    : label_(std::make_shared<ui::Label>())
{
    setAccessibilityIdentifier("PastingNotice");
    setUserInteractionEnabled(false);
    const auto& alert = ui::Appearance::alert();
    const ui::Color text = alert.textColor.value_or(ui::Color::black());
    setBackgroundColor(alert.backgroundColor.value_or(ui::Color::white()));
    layer().setCornerRadius(kPadding);
    layer().setBorderWidth(1);
    layer().setBorderColor(text.withAlpha(0.25));
    label_->setText(base::L("Pasting… Press Esc to cancel."));
    label_->setFont(ui::Font::systemFontOfSize(kFontSize));
    label_->setTextColor(text);
    addSubview(label_);
}

void PastingNotice::place(const ui::Rect& window)
{
    const ui::Size text = label_->sizeThatFits({ window.width() - 4 * kPadding, kFontSize * 2 });
    const ui::Size size { text.width + 2 * kPadding, text.height + kPadding };
    setFrame({ window.x() + (window.width() - size.width) / 2, window.maxY() - size.height - kAboveFoot, size.width,
        size.height });
    label_->setFrame({ kPadding, kPadding / 2, text.width, text.height });
}

} // namespace host::detail
