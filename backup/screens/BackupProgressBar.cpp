#include "backup/screens/BackupProgressBar.h"

#include <algorithm>

#include "platform/ui/Animator.h"

#include "interface/AppThemeConfig.h"

namespace {

constexpr double kMoveSeconds = 0.3;

} // namespace

BackupProgressBar::BackupProgressBar(const ui::Rect& frame)
    : ui::View(frame)
{
    fill_ = std::make_shared<ui::View>(ui::Rect {});
    addSubview(fill_);
    setClipsToBounds(true);
    layer().setCornerRadius(frame.size.height / 2);
    fill_->layer().setCornerRadius(frame.size.height / 2);
    auto theme = AppThemeConfig::instance().getTheme();
    setColors(theme->bg_color_set_.non_text_bg_color_, theme->fg_color_set_.theme_font_color_);
}

void BackupProgressBar::setColors(ui::Color track, ui::Color fill)
{
    setBackgroundColor(track);
    fill_->setBackgroundColor(fill);
}

void BackupProgressBar::setProgress(float progress, bool animated)
{
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    if (!animated) {
        ui::Animator::performWithoutAnimation([this] { fill_->setFrame(fillFrame()); });
        return;
    }
    std::weak_ptr<ui::View> weak = sharedView();
    ui::Animator::animateWithDuration(kMoveSeconds, [weak] {
        if (auto self = std::static_pointer_cast<BackupProgressBar>(weak.lock()))
            self->fill_->setFrame(self->fillFrame());
    });
}

ui::Rect BackupProgressBar::fillFrame() const
{
    return { { 0, 0 }, { bounds().size.width * progress_, bounds().size.height } };
}

void BackupProgressBar::layoutSubviews()
{
    fill_->setFrame(fillFrame());
}
