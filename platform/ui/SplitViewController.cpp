#include "platform/ui/SplitViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Screen.h"
#include "platform/ui/ViewLoading.h"
#include "platform/ui/detail/LayoutView.h"

namespace ui {

namespace {

    constexpr double kPrimaryShare = 0.4; // the primary column never takes more of the width than this
    constexpr double kDividerWidth = 0.5;

    // A column's view: a focus group, so that Tab runs through one column and then the other.
    const std::shared_ptr<View>& asColumn(const std::shared_ptr<View>& view)
    {
        view->setFocusGroup(true);
        return view;
    }

} // namespace

SplitViewController::SplitViewController() = default;
SplitViewController::~SplitViewController() = default;

void SplitViewController::loadView()
{
    auto container = std::make_shared<detail::LayoutView>(Screen::main().bounds());
    container->setBackgroundColor(Color::lightGray()); // shows as the divider between the columns
    container->setLayoutHandler([this](View& view) { layoutContent(view); });
    setView(container);
    if (primary_)
        container->addSubview(asColumn(loadViewInFrame(*primary_, primaryFrame(container->bounds()))));
    if (detail_)
        container->addSubview(asColumn(loadViewInFrame(*detail_, detailFrame(container->bounds()))));
}

std::vector<std::shared_ptr<ViewController>> SplitViewController::viewControllers() const
{
    std::vector<std::shared_ptr<ViewController>> controllers;
    if (primary_)
        controllers.push_back(primary_);
    if (detail_)
        controllers.push_back(detail_);
    return controllers;
}

void SplitViewController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers)
{
    replace(primary_, controllers.size() > 0 ? controllers[0] : nullptr);
    replace(detail_, controllers.size() > 1 ? controllers[1] : nullptr);
}

void SplitViewController::showDetailViewController(std::shared_ptr<ViewController> controller)
{
    replace(detail_, std::move(controller));
}

void SplitViewController::replace(std::shared_ptr<ViewController>& slot, std::shared_ptr<ViewController> controller)
{
    if (slot == controller)
        return;
    auto self = sharedController();
    bool showing = isAppearingOrVisible() && isViewLoaded();
    auto old = slot;
    if (old) {
        old->willMoveToParentViewController(nullptr);
        if (showing)
            old->beginAppearanceTransition(false, false);
    }
    slot = controller;
    if (controller) {
        addChildViewController(controller);
        if (isViewLoaded()) {
            const Rect bounds = viewIfLoaded()->bounds();
            viewIfLoaded()->addSubview(asColumn(
                loadViewInFrame(*controller, &slot == &primary_ ? primaryFrame(bounds) : detailFrame(bounds))));
            viewIfLoaded()->setNeedsLayout();
            if (showing)
                controller->beginAppearanceTransition(true, false);
        }
    }
    if (old) {
        if (old->viewIfLoaded())
            old->viewIfLoaded()->removeFromSuperview();
        if (showing)
            old->endAppearanceTransition();
        old->removeFromParentViewController();
    }
    if (controller) {
        if (showing)
            controller->endAppearanceTransition();
        controller->didMoveToParentViewController(this);
    }
}

void SplitViewController::setMaximumPrimaryColumnWidth(double width)
{
    if (width == maximumPrimaryWidth_)
        return;
    maximumPrimaryWidth_ = width;
    if (isViewLoaded())
        viewIfLoaded()->setNeedsLayout();
}

double SplitViewController::primaryColumnWidth() const
{
    double width = isViewLoaded() ? viewIfLoaded()->bounds().width() : Screen::main().bounds().width();
    return std::min(maximumPrimaryWidth_, std::floor(width * kPrimaryShare));
}

Rect SplitViewController::primaryFrame(const Rect& bounds) const
{
    return Rect(0, 0, primaryColumnWidth(), bounds.height());
}

Rect SplitViewController::detailFrame(const Rect& bounds) const
{
    double detailX = primary_ ? primaryColumnWidth() + kDividerWidth : 0;
    return Rect(detailX, 0, std::max(0.0, bounds.width() - detailX), bounds.height());
}

void SplitViewController::layoutContent(View& container)
{
    Rect bounds = container.bounds();
    if (primary_ && primary_->isViewLoaded())
        primary_->viewIfLoaded()->setFrame(primaryFrame(bounds));
    if (detail_ && detail_->isViewLoaded())
        detail_->viewIfLoaded()->setFrame(detailFrame(bounds));
}

} // namespace ui
