#include "shell/RightViewController.h"

#include "platform/ui/Animator.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewLoading.h"

namespace {

constexpr double kSlideSeconds = 0.8;
constexpr double kSlideDamping = 0.8;
constexpr double kSlideVelocity = 1.0;

void removeScreen(const std::shared_ptr<ui::ViewController>& screen)
{
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    screen->willMoveToParentViewController(nullptr);
    if (auto* view = screen->viewIfLoaded())
        view->removeFromSuperview();
    screen->removeFromParentViewController();
}

} // namespace

void RightViewController::showScreen(const std::shared_ptr<ui::ViewController>& screen)
{
    if (!screen || screen == current_)
        return;
    auto previous = current_;
    current_ = screen;
    if (screen->parentViewController())
        removeScreen(screen);

    auto bounds = view()->bounds();
    double width = bounds.size.width;
    double height = bounds.size.height;
    addChildViewController(screen);
    auto& screenView = ui::loadViewInFrame(*screen, ui::Rect { {}, bounds.size });
    screenView->setFrame(ui::Rect { { width, 0 }, { width, height } });
    screenView->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(screenView);
    screen->didMoveToParentViewController(this);
    // The screen hears that it appears, as a tab's screen does, so that what it (and a navigation
    // controller's pushed screens) build on appearing is built. Before the pane itself shows (the
    // first screen, chosen while the split view loads) the pane passes its own appearance on, once
    // the window shows and the app's start-up has run.
    if (isAppearingOrVisible()) {
        screen->beginAppearanceTransition(true, true);
        screen->endAppearanceTransition();
    }

    std::weak_ptr<ui::View> moving = screenView;
    ui::Animator::animateWithDurationUsingSpring(
        kSlideSeconds, 0, kSlideDamping, kSlideVelocity, {},
        [moving, width, height] {
            if (auto view = moving.lock())
                view->setFrame(ui::Rect { { 0, 0 }, { width, height } });
        },
        [previous, weakSelf = std::weak_ptr<ui::ViewController>(sharedController())](bool) {
            auto self = std::static_pointer_cast<RightViewController>(weakSelf.lock());
            if (!self || !previous || self->current_ == previous || previous->parentViewController() != self.get())
                return;
            removeScreen(previous);
        });
}
