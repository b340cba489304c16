#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/detail/LayoutView.h"

namespace ui {

TabBarController::TabBarController()
    : bar_(std::make_shared<TabBar>())
{
    bar_->setAutoresizingMask(AutoresizingMask::FlexibleHeight | AutoresizingMask::FlexibleBottomMargin);
}

TabBarController::~TabBarController() = default;

TabBar& TabBarController::tabBar()
{
    return *bar_;
}

void TabBarController::loadView()
{
    auto container = std::make_shared<detail::LayoutView>(Screen::main().bounds());
    container->setLayoutHandler([this](View& view) { layoutContent(view); });
    container->addSubview(bar_);
    setView(container);
    std::weak_ptr<ViewController> weakSelf = sharedController();
    bar_->setTapHandler([weakSelf](std::size_t index) {
        if (auto self = std::static_pointer_cast<TabBarController>(weakSelf.lock()))
            self->tabTapped(index);
    });
    if (auto* selected = selectedViewController())
        container->insertSubviewBelow(selected->view(), bar_.get());
}

bool TabBarController::forwardsAppearanceTo(const ViewController& child) const
{
    return &child == selectedViewController() && child.isViewLoaded();
}

ViewController* TabBarController::selectedViewController() const
{
    return selected_ ? tabs_[*selected_].get() : nullptr;
}

void TabBarController::layoutContent(View& container)
{
    double height = TabBar::heightForBottomInset(container.safeAreaInsets().bottom);
    Rect bounds = container.bounds();
    bar_->setFrame(Rect(0, bounds.height() - height, bounds.width(), height));
    if (auto* selected = selectedViewController(); selected && selected->isViewLoaded()) {
        // Content runs under the bar only when it asks to extend under the bottom edge; its scroll
        // views then keep their ends clear of the bar.
        bool under = contains(selected->edgesForExtendedLayout(), RectEdge::Bottom);
        auto* content = selected->viewIfLoaded();
        content->setFrame(under ? bounds : Rect(0, 0, bounds.width(), std::max(0.0, bounds.height() - height)));
        content->setBarInsets({ 0, 0, under && !bar_->isHidden() ? height : 0, 0 });
    }
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers)
{
    auto* previous = selectedViewController();
    if (previous && isAppearingOrVisible()) {
        previous->beginAppearanceTransition(false, false);
    }
    if (previous && previous->viewIfLoaded())
        previous->viewIfLoaded()->removeFromSuperview();
    if (previous)
        previous->endAppearanceTransition();
    for (auto& tab : tabs_) {
        if (std::find(controllers.begin(), controllers.end(), tab) == controllers.end()) {
            tab->willMoveToParentViewController(nullptr);
            tab->removeFromParentViewController();
        }
    }
    auto oldIndex = selected_;
    tabs_.clear();
    selected_.reset();
    std::vector<TabBarItem*> items;
    for (auto& controller : controllers) {
        if (!controller || std::find(tabs_.begin(), tabs_.end(), controller) != tabs_.end())
            continue;
        if (controller->parentViewController() != this) {
            addChildViewController(controller);
            controller->didMoveToParentViewController(this);
        }
        items.push_back(&controller->tabBarItem());
        tabs_.push_back(controller);
    }
    bar_->setItems(std::move(items));
    if (tabs_.empty())
        return select(std::nullopt);
    select(oldIndex && *oldIndex < tabs_.size() ? *oldIndex : 0);
}

void TabBarController::setSelectedIndex(std::size_t index)
{
    if (index >= tabs_.size())
        return;
    select(index);
}

void TabBarController::setSelectedViewController(const ViewController* controller)
{
    auto found = std::find_if(tabs_.begin(), tabs_.end(), [&](auto& tab) { return tab.get() == controller; });
    if (found != tabs_.end())
        select(std::size_t(found - tabs_.begin()));
}

void TabBarController::select(std::optional<std::size_t> index)
{
    auto* from = selected_ && *selected_ < tabs_.size() ? tabs_[*selected_].get() : nullptr;
    auto* to = index ? tabs_[*index].get() : nullptr;
    selected_ = index;
    bar_->setSelectedIndex(index);
    if (from == to || !isViewLoaded())
        return;
    auto self = sharedController();
    bool showing = isAppearingOrVisible();
    if (showing && from)
        from->beginAppearanceTransition(false, false);
    if (to) {
        viewIfLoaded()->insertSubviewBelow(to->view(), bar_.get());
        viewIfLoaded()->setNeedsLayout();
        if (showing)
            to->beginAppearanceTransition(true, false);
    }
    if (from && from->viewIfLoaded())
        from->viewIfLoaded()->removeFromSuperview();
    if (showing && from)
        from->endAppearanceTransition();
    if (showing && to)
        to->endAppearanceTransition();
}

void TabBarController::tabTapped(std::size_t index)
{
    if (index >= tabs_.size())
        return;
    auto self = sharedController();
    auto tab = tabs_[index];
    if (auto delegate = delegate_.lock()) {
        if (!delegate->tabBarControllerShouldSelectViewController(*this, *tab))
            return;
    }
    select(index);
    if (auto delegate = delegate_.lock())
        delegate->tabBarControllerDidSelectViewController(*this, *tab);
}

} // namespace ui
