#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
}

// The 44-point sync banner parked just above the top edge of the window. show() drops it in with a
// spring (0.5 s), holds it for 1.5 s and slides it back, its spinner turning meanwhile and only
// then: parked, the banner draws nothing and asks for no frames. Made by the
// app delegate at start-up with the screen width and added to the window in front. Main thread;
// made with std::make_shared.
class SyncIndicatorView : public ui::View {
public:
    static constexpr int kBannerTag = 11114;
    static constexpr int kSpinnerTag = 111115;
    static constexpr int kTextTag = 111116;
    static constexpr double kHeight = 44;
    static constexpr double kDropSeconds = 0.5;
    static constexpr double kHoldSeconds = 1.5;

    // Only the width of `frame` is used.
    explicit SyncIndicatorView(const ui::Rect& frame);

    void show(const std::string& text);

    ui::Label& textLabel() const { return *textLabel_; }
    ui::ActivityIndicatorView& spinner() const { return *spinner_; }

private:
    void slideTo(double y, double delay, std::function<void()> then);

    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
};
