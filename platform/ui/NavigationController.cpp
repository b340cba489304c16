#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewLoading.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/LayoutView.h"

namespace ui {

namespace {

    constexpr double kSlideDuration = 0.35;
    constexpr double kParallax = 0.3; // how far the covered view moves, as a share of the width

    // The control a bar item is, or wraps.
    Control* controlOf(View& item)
    {
        if (auto* barItem = dynamic_cast<BarButtonItem*>(&item)) {
            if (barItem->customView())
                return dynamic_cast<Control*>(barItem->customView().get());
        }
        return dynamic_cast<Control*>(&item);
    }

} // namespace

NavigationController::NavigationController()
    : bar_(std::make_shared<NavigationBar>())
{
}

NavigationController::~NavigationController() = default;

std::shared_ptr<NavigationController> NavigationController::withRootViewController(std::shared_ptr<ViewController> root)
{
    auto navigation = std::make_shared<NavigationController>();
    if (root)
        navigation->setViewControllers({ std::move(root) }, false);
    return navigation;
}

bool NavigationController::goBack()
{
    auto self = sharedController();
    if (stack_.size() > 1 && bar_->backButton()) {
        popViewControllerAnimated(true);
        return true;
    }
    bool presented = presentingViewController() != nullptr;
    if (stack_.size() > 1 || presented) {
        // The screen replaced the back button with its own: that control knows what leaving means.
        const auto& left = stack_.back()->navigationItem().leftBarButtonItems();
        if (auto* control = left.empty() ? nullptr : controlOf(*left.front()); control && control->isEnabled()) {
            control->sendActionsForControlEvents(ControlEvents::TouchUpInside);
            return true;
        }
    }
    if (stack_.size() > 1) {
        popViewControllerAnimated(true);
        return true;
    }
    if (presented && !isModalInPresentation()) {
        dismissViewController(true);
        return true;
    }
    return false;
}

bool NavigationController::performCancelAction()
{
    return goBack();
}

NavigationBar& NavigationController::navigationBar()
{
    return *bar_;
}

void NavigationController::loadView()
{
    auto container = std::make_shared<detail::LayoutView>(Screen::main().bounds());
    container->setBackgroundColor(Color::white());
    container->setLayoutHandler([this](View& view) { layoutContent(view); });
    container->addSubview(bar_);
    setView(container);
    container_ = container;
    std::weak_ptr<ViewController> weakSelf = sharedController();
    bar_->setBackAction([weakSelf] {
        if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock()))
            self->popViewControllerAnimated(true);
    });
    if (auto* top = topViewController())
        container->insertSubviewBelow(loadViewInFrame(*top, contentFrameFor(*top)), bar_.get());
    updateBar();
}

bool NavigationController::forwardsAppearanceTo(const ViewController& child) const
{
    return &child == topViewController() && child.isViewLoaded();
}

ViewController* NavigationController::visibleViewController() const
{
    if (auto* presented = presentedViewController())
        return presented;
    return topViewController();
}

Rect NavigationController::contentFrameFor(const ViewController& controller) const
{
    Rect bounds = viewIfLoaded()->bounds();
    if (barHidden_)
        return bounds;
    // The bar's bottom as the layout pass places it, also before the first pass.
    double barBottom = NavigationBar::heightForTopInset(viewIfLoaded()->safeAreaInsets().top);
    if (bar_->isTranslucent() && contains(controller.edgesForExtendedLayout(), RectEdge::Top))
        return bounds;
    return Rect(0, barBottom, bounds.width(), std::max(0.0, bounds.height() - barBottom));
}

void NavigationController::layoutContent(View& container)
{
    double height = NavigationBar::heightForTopInset(container.safeAreaInsets().top);
    bar_->setFrame(Rect(0, 0, container.bounds().width(), height));
    bar_->setHidden(barHidden_);
    if (auto* top = topViewController(); top && top->isViewLoaded() && !Animator::isCollecting()) {
        Rect frame = contentFrameFor(*top);
        top->viewIfLoaded()->setFrame(frame);
        // A screen running under the bar keeps its scroll views' ends clear of it.
        top->viewIfLoaded()->setBarInsets({ barHidden_ ? 0 : std::max(0.0, height - frame.minY()), 0, 0, 0 });
    }
}

void NavigationController::updateBar()
{
    NavigationItem* top = stack_.empty() ? nullptr : &stack_.back()->navigationItem();
    NavigationItem* previous = stack_.size() < 2 ? nullptr : &stack_[stack_.size() - 2]->navigationItem();
    std::weak_ptr<ViewController> weakSelf = sharedController();
    auto refresh = [weakSelf] {
        if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock()))
            self->updateBar();
    };
    if (top)
        top->setChangeHandler(refresh);
    if (previous)
        previous->setChangeHandler(refresh);
    bar_->setItems(top, previous);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    if (!controller)
        return;
    if (controller->parentViewController() || controller->isBeingPresented()) {
        base::log("Not pushing a view controller that is already shown elsewhere");
        return;
    }
    auto from = stack_.empty() ? nullptr : stack_.back();
    addChildViewController(controller);
    stack_.push_back(controller);
    showTop(from, {}, Direction::Forward, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    if (stack_.size() < 2)
        return nullptr;
    auto popped = popToViewController(stack_[stack_.size() - 2].get(), animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController* controller, bool animated)
{
    auto found = std::find_if(stack_.begin(), stack_.end(), [&](auto& entry) { return entry.get() == controller; });
    if (found == stack_.end() || found + 1 == stack_.end())
        return {};
    std::vector<std::shared_ptr<ViewController>> popped(found + 1, stack_.end());
    stack_.erase(found + 1, stack_.end());
    for (auto& entry : popped)
        entry->willMoveToParentViewController(nullptr);
    showTop(popped.back(), popped, Direction::Back, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    if (stack_.empty())
        return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    auto from = stack_.empty() ? nullptr : stack_.back();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& entry : stack_) {
        if (std::find(controllers.begin(), controllers.end(), entry) == controllers.end()) {
            entry->willMoveToParentViewController(nullptr);
            removed.push_back(entry);
        }
    }
    stack_.clear();
    for (auto& entry : controllers) {
        if (!entry || std::find(stack_.begin(), stack_.end(), entry) != stack_.end())
            continue;
        if (entry->parentViewController() != this)
            addChildViewController(entry);
        stack_.push_back(entry);
    }
    showTop(from, removed, Direction::Forward, animated);
}

// Shows the new top controller in place of `from`; `removed` have left the stack and leave their
// parent once the views have moved.
void NavigationController::showTop(std::shared_ptr<ViewController> from,
    std::vector<std::shared_ptr<ViewController>> removed, Direction direction, bool animated)
{
    auto self = std::static_pointer_cast<NavigationController>(sharedController());
    auto to = stack_.empty() ? nullptr : stack_.back();
    bool changed = from != to;
    auto finishContainment = [self, removed, to, direction] {
        for (auto& entry : removed) {
            if (entry->viewIfLoaded() && entry.get() != self->topViewController())
                entry->viewIfLoaded()->removeFromSuperview();
            entry->removeFromParentViewController();
        }
        if (to && direction == Direction::Forward)
            to->didMoveToParentViewController(self.get());
    };
    if (!isViewLoaded()) {
        finishContainment();
        return;
    }
    updateBar();
    if (!changed) {
        finishContainment();
        return;
    }
    bool showing = isAppearingOrVisible();
    animated = animated && showing && from && to;
    if (showing && from)
        from->beginAppearanceTransition(false, animated);
    if (to) {
        auto& toView = loadViewInFrame(*to, contentFrameFor(*to));
        container_->insertSubviewBelow(toView, bar_.get());
        toView->setFrame(contentFrameFor(*to));
        if (showing)
            to->beginAppearanceTransition(true, animated);
    }
    auto finish = [self, from, to, showing, finishContainment] {
        if (from && from.get() != self->topViewController() && from->viewIfLoaded())
            from->viewIfLoaded()->removeFromSuperview();
        if (showing && from)
            from->endAppearanceTransition();
        if (showing && to)
            to->endAppearanceTransition();
        finishContainment();
    };
    if (!animated) {
        finish();
        return;
    }
    View& toView = *to->viewIfLoaded();
    View& fromView = *from->viewIfLoaded();
    Rect target = toView.frame();
    double width = target.width();
    double sign = direction == Direction::Forward ? 1 : -1;
    if (direction == Direction::Back)
        container_->insertSubviewBelow(to->view(), &fromView);
    Rect fromTarget = fromView.frame();
    Animator::performWithoutAnimation([&] {
        toView.setFrame(Rect(target.x() + sign * (direction == Direction::Forward ? width : width * kParallax),
            target.y(), target.width(), target.height()));
    });
    fromTarget.origin.x -= sign * (direction == Direction::Forward ? width * kParallax : width);
    auto toShared = to->view();
    auto fromShared = from->view();
    Animator::animateWithDuration(
        kSlideDuration,
        [toShared, fromShared, target, fromTarget] {
            toShared->setFrame(target);
            fromShared->setFrame(fromTarget);
        },
        [finish](bool) { finish(); });
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    (void)animated;
    if (hidden == barHidden_)
        return;
    barHidden_ = hidden;
    if (container_)
        container_->setNeedsLayout();
}

} // namespace ui
