#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class NavigationBar;

// A stack of view controllers with a navigation bar: the top controller's view fills the area
// under the bar (or runs under a translucent bar when its extended edges include the top), and
// the bar shows its navigation item with a back button to the one below.
//
// Pushing and popping update the stack at once; the views slide (when animated) and the
// appearance calls follow the order of ui::ViewController (the leaving controller's will-call
// first). Pushing a controller that is already in a stack, or popping the root, does nothing.
// Main thread only; always made with std::make_shared.
class NavigationController : public ViewController {
public:
    NavigationController();
    ~NavigationController() override;
    // A navigation controller whose stack holds `root`.
    static std::shared_ptr<NavigationController> withRootViewController(std::shared_ptr<ViewController> root);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // The top controller, or what it (or this controller) presents.
    ViewController* visibleViewController() const;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Returns the popped controller; nothing at the root.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // Pops down to `controller` (which must be in the stack); returns the popped ones, lowest first.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);

    // Goes back as the bar's own back control would: pops to the controller below, or, at the root
    // of a presented stack, presses the left bar item (the screen's own Back or Close) or else
    // dismisses the stack. Returns false when there is nowhere to go back to (the root of a stack
    // that is not presented).
    bool goBack();
    // The keyboard's Back (Escape, Alt+Left), as it comes up the responder chain from a screen of
    // the stack or its bar: goBack(). A stack with nowhere to go back to leaves the key to what
    // holds it.
    bool performCancelAction() override;
    // Where the focus starts in the stack: where its top screen would start it.
    View* initiallyFocusedView() override
    {
        auto* top = topViewController();
        return top ? top->initiallyFocusedView() : nullptr;
    }

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    void loadView() override;

protected:
    bool forwardsAppearanceTo(const ViewController& child) const override;

private:
    enum class Direction { Forward, Back };
    void layoutContent(View& container);
    Rect contentFrameFor(const ViewController& controller) const;
    void showTop(std::shared_ptr<ViewController> from, std::vector<std::shared_ptr<ViewController>> removed,
        Direction direction, bool animated);
    void updateBar();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<View> container_;
};

} // namespace ui
