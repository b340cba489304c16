#include "platform/ui/ViewController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewLoading.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

    constexpr double kPresentationDuration = 0.3;
    constexpr Size kFormSheetSize { 540, 620 };
    constexpr double kPageSheetWidth = 704;
    constexpr double kCardMargin = 32; // the least room left around a card on a tablet
    constexpr double kSheetCornerRadius = 10;
    const Color kSheetBackdropColor = Color::black().withAlpha(0.4);

    bool isCard(ModalPresentationStyle style)
    {
        bool sheet = style == ModalPresentationStyle::PageSheet || style == ModalPresentationStyle::FormSheet;
        return sheet && Screen::main().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
    }

    // The size a card of `cardSize` takes in `area`: at most the area less the margins around it.
    Size cardSizeIn(Size cardSize, const Rect& area)
    {
        return { std::min(cardSize.width, area.width() - 2 * kCardMargin),
            std::min(cardSize.height, area.height() - 2 * kCardMargin) };
    }

    // The full size of a card of that style in a window of `area`.
    Size cardSizeFor(ModalPresentationStyle style, const Rect& area)
    {
        return cardSizeIn(
            style == ModalPresentationStyle::FormSheet ? kFormSheetSize : Size { kPageSheetWidth, area.height() },
            area);
    }

    // The dimmed backdrop behind a card on a tablet: it centres the card, takes the touches around
    // it and asks for a dismissal when tapped outside the card. A touch inside the card that no view
    // of the card consumed travels up the responder chain to here as well; only a touch that began
    // on the backdrop itself and ended outside the card dismisses.
    class SheetBackdrop : public View {
    public:
        SheetBackdrop(const Rect& frame, std::shared_ptr<View> card, Size cardSize, std::function<void()> tappedOutside)
            : View(frame)
            , card_(std::move(card))
            , cardSize_(cardSize)
            , tappedOutside_(std::move(tappedOutside))
        {
            setBackgroundColor(kSheetBackdropColor);
            setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
            card_->layer().setCornerRadius(kSheetCornerRadius);
            card_->setClipsToBounds(true);
            addSubview(card_);
        }

        void touchesEnded(const TouchSet& touches) override
        {
            if (!tappedOutside_)
                return;
            for (const auto& touch : touches) {
                if (touch->view() != this || card_->frame().contains(touch->locationInView(this)))
                    return;
            }
            if (!touches.empty())
                tappedOutside_();
        }
        void touchesBegan(const TouchSet&) override { }
        void touchesMoved(const TouchSet&) override { }
        void touchesCancelled(const TouchSet&) override { }

    protected:
        void layoutSubviews() override
        {
            Size size = cardSizeIn(cardSize_, bounds());
            card_->setFrame(Rect(
                (bounds().width() - size.width) / 2, (bounds().height() - size.height) / 2, size.width, size.height));
        }

    private:
        std::shared_ptr<View> card_;
        Size cardSize_;
        std::function<void()> tappedOutside_;
    };

    // The controllers whose views load now inside loadViewInFrame, with their frames; a container's
    // view loads those of its children while it loads, so this may hold several.
    std::vector<std::pair<const ViewController*, Rect>> loadingFrames;

    Rect belowWindow(const Rect& frame, const Window& window)
    {
        return Rect(frame.x(), window.bounds().height(), frame.width(), frame.height());
    }

} // namespace

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    if (view_)
        view_->setOwningController({});
}

const std::shared_ptr<View>& ViewController::view()
{
    if (!view_) {
        loadView();
        if (!view_)
            setView(std::make_shared<View>(Screen::main().bounds()));
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (view_)
        view_->setOwningController({});
    view_ = std::move(view);
    if (!view_)
        return;
    view_->setOwningController(weak_from_this());
    for (const auto& [controller, frame] : loadingFrames) {
        if (controller == this)
            view_->setFrame(frame);
    }
}

void ViewController::loadView()
{
    setView(std::make_shared<View>(Screen::main().bounds()));
}

void ViewController::setTitle(std::string title)
{
    title_ = std::move(title);
    navigationItem_.setTitle(title_);
    tabBarItem_.setTitle(title_);
}

void ViewController::setEdgesForExtendedLayout(RectEdge edges)
{
    if (edges == edgesForExtendedLayout_)
        return;
    edgesForExtendedLayout_ = edges;
    if (auto* parent = parentViewController(); parent && parent->isViewLoaded())
        parent->viewIfLoaded()->setNeedsLayout();
}

// ---- Containment ----

void ViewController::addChildViewController(std::shared_ptr<ViewController> child)
{
    if (!child || child.get() == this)
        return;
    if (child->parentViewController() == this)
        return;
    if (child->parentViewController())
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->parent_ = sharedController();
    children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController()
{
    auto parent = parent_.lock();
    if (!parent)
        return;
    auto self = sharedController();
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const
{
    for (auto* parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto* navigation = dynamic_cast<NavigationController*>(parent))
            return navigation;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (auto* parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto* tabs = dynamic_cast<TabBarController*>(parent))
            return tabs;
    }
    return nullptr;
}

SplitViewController* ViewController::splitViewController() const
{
    for (auto* parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto* split = dynamic_cast<SplitViewController*>(parent))
            return split;
    }
    return nullptr;
}

ViewController* ViewController::outermostParent()
{
    ViewController* top = this;
    while (auto* parent = top->parentViewController())
        top = parent;
    return top;
}

Responder* ViewController::nextResponder() const
{
    if (view_ && view_->superview())
        return view_->superview();
    return parentViewController();
}

// ---- Appearance ----

bool ViewController::forwardsAppearanceTo(const ViewController& child) const
{
    return view_ && child.viewIfLoaded() && child.viewIfLoaded()->isDescendantOfView(view_.get());
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    auto self = sharedController();
    if (isAppearing) {
        if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared)
            return;
        appearance_ = Appearance::Appearing;
        transitionAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared)
            return;
        appearance_ = Appearance::Disappearing;
        transitionAnimated_ = animated;
        // Where the focus is in the screen is kept for its return.
        if (View* shown = viewIfLoaded(); shown && shown->window())
            shown->window()->keyboardFocus().screenWillGo(*shown);
        viewWillDisappear(animated);
    }
    auto children = children_;
    for (auto& child : children) {
        if (forwardsAppearanceTo(*child))
            child->beginAppearanceTransition(isAppearing, animated);
    }
}

void ViewController::endAppearanceTransition()
{
    auto self = sharedController();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(transitionAnimated_);
        // Back in sight: the focus it had comes back when it lies nowhere now.
        if (View* shown = viewIfLoaded(); shown && shown->window())
            shown->window()->keyboardFocus().screenDidReturn(*shown);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(transitionAnimated_);
    } else {
        return;
    }
    auto children = children_;
    for (auto& child : children) {
        if (child->appearance_ == Appearance::Appearing || child->appearance_ == Appearance::Disappearing)
            child->endAppearanceTransition();
    }
}

// ---- Presentation ----

ViewController* ViewController::presentedViewController() const
{
    auto* self = const_cast<ViewController*>(this)->outermostParent();
    return self->presented_.get();
}

ViewController* ViewController::presentingViewController() const
{
    auto* self = const_cast<ViewController*>(this)->outermostParent();
    return self->presenting_.lock().get();
}

bool ViewController::coversPresenter() const
{
    return modalPresentationStyle_ != ModalPresentationStyle::OverFullScreen && !isCard(modalPresentationStyle_);
}

void ViewController::presentViewController(
    std::shared_ptr<ViewController> controller, bool animated, Completion completion)
{
    auto* host = outermostParent();
    if (!controller || controller.get() == host)
        return;
    if (host->presented_) {
        base::log("Not presenting a view controller: its presenter already presents another one");
        return;
    }
    if (controller->parentViewController() || controller->isBeingPresented()) {
        base::log("Not presenting a view controller that is already shown elsewhere");
        return;
    }
    Window* window = host->isViewLoaded() ? host->viewIfLoaded()->window() : nullptr;
    if (!window) {
        base::log("Not presenting a view controller: the presenter's view is in no window");
        return;
    }
    auto hostRef = host->sharedController();
    if (isCard(controller->modalPresentationStyle_)) {
        // A card's screens are laid out in the card's size from the start, not in the window's.
        const Rect card({ 0, 0 }, cardSizeFor(controller->modalPresentationStyle_, window->bounds()));
        loadViewInFrame(*controller, card);
        if (controller->view()->bounds().size != card.size)
            controller->view()->setFrame(card);
    } else {
        controller->loadViewIfNeeded();
    }
    host->presented_ = controller;
    controller->presenting_ = hostRef;
    if (controller->coversPresenter())
        host->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    controller->showPresentedView(*window, animated, [hostRef, controller, completion = std::move(completion)] {
        if (controller->coversPresenter())
            hostRef->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion)
            completion();
    });
}

void ViewController::showPresentedView(Window& window, bool animated, Completion finished)
{
    auto& content = view();
    if (isCard(modalPresentationStyle_)) {
        Size card = modalPresentationStyle_ == ModalPresentationStyle::FormSheet
            ? kFormSheetSize
            : Size { kPageSheetWidth, window.bounds().height() };
        std::weak_ptr<ViewController> weakSelf = sharedController();
        presentationView_ = std::make_shared<SheetBackdrop>(window.bounds(), content, card, [weakSelf] {
            auto self = weakSelf.lock();
            if (self && !self->isModalInPresentation())
                self->dismissViewController(true);
        });
    } else {
        content->setFrame(window.bounds());
        content->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
        presentationView_ = content;
    }
    // A presentation stays below windows of higher levels (alerts) but above all of its own window,
    // and holds the keys while it shows.
    window.presentOverlay(presentationView_);
    if (!animated) {
        finished();
        return;
    }
    Rect target = presentationView_->frame();
    presentationView_->setFrame(belowWindow(target, window));
    auto moving = presentationView_;
    Animator::animateWithDuration(
        kPresentationDuration, [moving, target] { moving->setFrame(target); },
        [finished = std::move(finished)](bool) { finished(); });
}

void ViewController::dismissViewController(bool animated, Completion completion)
{
    auto* host = outermostParent();
    if (host->presented_) {
        host->dismissPresented(animated, std::move(completion));
        return;
    }
    if (auto presenting = host->presenting_.lock())
        presenting->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, Completion completion)
{
    auto self = sharedController();
    std::vector<std::shared_ptr<ViewController>> chain; // the directly presented one first
    for (auto next = presented_; next; next = next->presented_)
        chain.push_back(next);
    if (chain.empty())
        return;
    bool uncovers = chain.front()->coversPresenter();

    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->beginAppearanceTransition(false, animated);
    if (uncovers)
        beginAppearanceTransition(true, animated);

    auto finish = [self, chain, uncovers, completion = std::move(completion)] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& controller = *it;
            if (controller->presentationView_)
                controller->presentationView_->removeFromSuperview();
            controller->presentationView_.reset();
            controller->endAppearanceTransition();
            controller->presented_.reset();
            controller->presenting_.reset();
        }
        if (uncovers)
            self->endAppearanceTransition();
        if (completion)
            completion();
    };
    presented_.reset();

    auto moving = chain.back()->presentationView_;
    Window* window = moving ? moving->window() : nullptr;
    if (!animated || !window) {
        finish();
        return;
    }
    Rect target = belowWindow(moving->frame(), *window);
    Animator::animateWithDuration(
        kPresentationDuration, [moving, target] { moving->setFrame(target); }, [finish](bool) { finish(); });
}

const std::shared_ptr<View>& loadViewInFrame(ViewController& controller, const Rect& frame)
{
    if (controller.isViewLoaded())
        return controller.view();
    loadingFrames.emplace_back(&controller, frame);
    struct Done {
        ~Done() { loadingFrames.pop_back(); }
    } done;
    return controller.view();
}

// ---- Root of a window ----

void setRootViewController(Window& window, std::shared_ptr<ViewController> controller)
{
    auto old = std::dynamic_pointer_cast<ViewController>(window.sharedRootViewController());
    if (old == controller)
        return;
    if (old) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    if (!controller) {
        window.setRootViewController(nullptr, nullptr);
        return;
    }
    window.setRootViewController(controller, controller->view());
    auto appear = [weakWindow = std::weak_ptr<View>(window.sharedView()),
                      weakController = std::weak_ptr<ViewController>(controller)] {
        auto windowRef = weakWindow.lock();
        auto controllerRef = weakController.lock();
        if (!windowRef || !controllerRef || windowRef->isHidden())
            return;
        if (static_cast<Window&>(*windowRef).rootViewController() != controllerRef.get())
            return;
        controllerRef->beginAppearanceTransition(true, false);
        controllerRef->endAppearanceTransition();
    };
    if (!window.isHidden())
        appear();
    else
        base::Dispatch::main().async(std::move(appear));
}

} // namespace ui
