#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
}

class BackupProgressBar;

// What a restore shows while it works: the window dimmed, and over it a card with the title
// "Restoring Backup", a line naming the step that runs, a progress bar and a turning spinner. It
// takes every touch, so nothing else is started meanwhile. Touches nothing of the store, so it
// keeps drawing while the restore holds the store on another thread.
// Main thread; made with std::make_shared.
class RestoreProgressView : public ui::View {
public:
    static constexpr const char* kIdentifier = "RestoreProgressView";

    explicit RestoreProgressView(const ui::Rect& frame);

    // The step's text and the share of the whole done when it starts (0 to 1).
    void setStep(const std::string& text, float progress);
    void setColors();

    std::string stepText() const;
    float progress() const;
    bool isSpinning() const;
    void stopSpinning();

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> card_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> stepLabel_;
    std::shared_ptr<BackupProgressBar> progressBar_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
};
