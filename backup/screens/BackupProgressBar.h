#pragma once

#include "platform/ui/View.h"

// A thin progress bar: a rounded track in the theme's background colour and a fill in the
// theme's accent, as wide as the progress (0 to 1) of the track. Used by the restore's progress
// view and the Backup pane. Main thread; made with std::make_shared.
class BackupProgressBar : public ui::View {
public:
    explicit BackupProgressBar(const ui::Rect& frame);

    float progress() const { return progress_; }
    // Clamps to 0..1; animated moves the fill in 0.3 s.
    void setProgress(float progress, bool animated);
    // Colours of the track and the fill.
    void setColors(ui::Color track, ui::Color fill);

protected:
    void layoutSubviews() override;

private:
    ui::Rect fillFrame() const;

    std::shared_ptr<ui::View> fill_;
    float progress_ = 0;
};
