#pragma once

#include <memory>

#include "platform/ui/Animator.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

// Nothing in the app opens this loader; it is built and tested for a host that wants it.
// A full-screen loader from the interface file "VXLoaderFullView": a rounded container with a
// ring that turns a quarter at a time while the loader runs. startLoader fades the view in and
// starts the turning (eased in, then steady); stopLoader fades it out, and the ring ends with one
// eased-out quarter turn. It starts hidden.
// Main thread; made with std::make_shared.
class VXLoaderFullView : public ui::View, public ui::InterfaceOwner {
public:
    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kStepSeconds = 0.5;

    explicit VXLoaderFullView(const ui::Rect& frame);

    void startLoader();
    void stopLoader();
    void startSpin();
    void stopSpin();
    // One quarter turn with `options`; when it ends the next follows (see the class comment).
    void spinWithOptions(ui::AnimationOptions options);
    void showViewWithOpacityAnimation();
    void hideViewWithOpacityAnimation();
    // Tints the ring with `loaderColor`; the background colour is not used.
    void setLoaderColor(ui::Color loaderColor, ui::Color bgColor);
    // Back to the theme's accent.
    void resetColor();

    bool animating() const { return animating_; }
    // How many quarter turns were started so far (tests and diagnostics).
    int spinSteps() const { return spinSteps_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    std::shared_ptr<ui::View> loaderContainer() const { return loaderContainer_.lock(); }
    std::shared_ptr<ui::ImageView> loaderImageView() const { return loaderImageView_.lock(); }

protected:
    // The file's view fills the loader and its container stays centred.
    void layoutSubviews() override;

private:
    void setupView();
    std::weak_ptr<VXLoaderFullView> weakSelf();

    std::shared_ptr<ui::View> bgView_;
    std::weak_ptr<ui::View> loaderContainer_;
    std::weak_ptr<ui::ImageView> loaderImageView_;
    bool animating_ = false;
    int spinSteps_ = 0;
};
