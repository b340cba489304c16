#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TabBarItem.h"

namespace ui {

class NavigationController;
class SplitViewController;
class TabBarController;
class View;
class Window;

// How a presented controller covers the screen. On a phone, page and form sheets cover the whole
// screen like FullScreen; on a tablet they are centred cards over a dimmed backdrop and the
// presenting controller stays visible. OverFullScreen covers the screen but leaves the controller
// underneath visible (for see-through modals).
enum class ModalPresentationStyle { FullScreen, PageSheet, FormSheet, OverFullScreen };

enum class StatusBarStyle { Default, LightContent, DarkContent };

// Orientations as flags (combine with |).
enum class InterfaceOrientationMask : unsigned {
    Portrait = 1u << 1,
    PortraitUpsideDown = 1u << 2,
    LandscapeRight = 1u << 3,
    LandscapeLeft = 1u << 4,
    Landscape = (1u << 3) | (1u << 4),
    AllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
    All = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
};

// Edges of a rectangle as flags (combine with |).
enum class RectEdge : unsigned { None = 0, Top = 1, Left = 2, Bottom = 4, Right = 8, All = 15 };
constexpr RectEdge operator|(RectEdge a, RectEdge b)
{
    return RectEdge(unsigned(a) | unsigned(b));
}
constexpr bool contains(RectEdge edges, RectEdge edge)
{
    return (unsigned(edges) & unsigned(edge)) != 0;
}

// Manages one screenful of views: loads its view on first use, hears when the view appears and
// disappears, presents other controllers modally and contains child controllers.
//
// Life cycle: view() loads the view (loadView, then viewDidLoad). The appearance calls come in
// pairs, will then did, and never twice in a row for the same state: a disappearing controller
// gets viewWillDisappear before the appearing one gets viewWillAppear, and their did-calls follow
// in the same order once the transition (animated or not) has ended. Containers pass the calls
// on to the children they show; parents hear them before their children. Every hook is virtual
// and public, so app code may also call one by hand; that call does not change the bookkeeping.
//
// Ownership: a controller owns its view, its children and the controller it presents; parent and
// presenting controller are weak. Always made with std::make_shared. Main thread only.
class ViewController : public Responder {
public:
    using Completion = std::function<void()>;

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    std::shared_ptr<ViewController> sharedController()
    {
        return std::static_pointer_cast<ViewController>(shared_from_this());
    }

    // The view, loaded on first use. The returned reference stays valid until setView.
    const std::shared_ptr<View>& view();
    View* viewIfLoaded() const { return view_.get(); }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { (void)view(); }
    // Replaces the view (no viewDidLoad); used from loadView or to build a view by hand.
    void setView(std::shared_ptr<View> view);

    // Makes the view. The default is a plain view the size of the screen.
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }

    // Setting the title also titles the navigation item and the tab bar item.
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return navigationItem_; }
    TabBarItem& tabBarItem() { return tabBarItem_; }

    // Which edges of the view may run under bars of a container (All by default).
    RectEdge edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(RectEdge edges);

    // Kept as data for the host and the app.
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const
    {
        return InterfaceOrientationMask::AllButUpsideDown;
    }

    // ---- Modal presentation ----
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
    // A controller modal in presentation is not dismissed by a tap on the backdrop of a card.
    bool isModalInPresentation() const { return modalInPresentation_; }
    void setModalInPresentation(bool modal) { modalInPresentation_ = modal; }

    // Shows `controller` over this controller's window; the completion runs once it is on screen.
    // The presentation belongs to this controller's outermost parent. Nothing happens (and the
    // completion is not called) when that controller already presents one, when `controller` is
    // already shown somewhere, or when this controller's view is in no window; a log line says so.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated, Completion completion = {});
    // Dismisses the controller presented by this one (with everything it presents in turn), or,
    // when this one presents nothing, this controller (or its outermost parent) itself. The
    // completion runs once the views are gone.
    void dismissViewController(bool animated, Completion completion = {});
    ViewController* presentedViewController() const;
    ViewController* presentingViewController() const;
    bool isBeingPresented() const { return presentationView_ != nullptr; }

    // ---- Containment ----
    ViewController* parentViewController() const { return parent_.lock().get(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Adds a child (calling its willMoveToParentViewController); the caller adds the child's view
    // and then calls child->didMoveToParentViewController(this).
    void addChildViewController(std::shared_ptr<ViewController> child);
    // Removes this controller from its parent (calling didMoveToParentViewController(nullptr)); the
    // caller calls willMoveToParentViewController(nullptr) first and removes the view.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }

    // The nearest container of each kind above this controller, or nothing.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    SplitViewController* splitViewController() const;

    // ---- Appearance bookkeeping, for containers ----
    // Begins showing (or hiding) this controller: calls viewWillAppear (viewWillDisappear) unless
    // the controller is already in or going to that state, and passes the call on to the children
    // whose views are in this view's tree. endAppearanceTransition sends the matching did-call.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // True between viewDidAppear and viewWillDisappear.
    bool isVisible() const { return appearance_ == Appearance::Appeared; }
    // True from viewWillAppear until viewWillDisappear: what this controller shows now gets
    // appearance calls of its own.
    bool isAppearingOrVisible() const
    {
        return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
    }

    Responder* nextResponder() const override;

protected:
    // Whether a transition of this controller should be passed on to `child`; containers that
    // show one child at a time answer for that child only. The default: the child's view is in
    // this controller's view tree.
    virtual bool forwardsAppearanceTo(const ViewController& child) const;

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController* outermostParent();
    bool coversPresenter() const;
    void showPresentedView(Window& window, bool animated, Completion completion);
    void dismissPresented(bool animated, Completion completion);

    std::string title_;
    NavigationItem navigationItem_;
    TabBarItem tabBarItem_;
    RectEdge edgesForExtendedLayout_ = RectEdge::All;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::PageSheet;
    bool modalInPresentation_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    bool transitionAnimated_ = false;

    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<View> presentationView_; // what sits in the window while presented: the view or a backdrop
    std::shared_ptr<View> view_; // last: the views refer back to this controller
};

// Makes `controller` the root view controller of `window`: loads its view and puts it in the
// window's root slot. Once the window is visible (at the latest on the next run-loop turn) the old
// root disappears and the new one appears. Main thread only.
void setRootViewController(Window& window, std::shared_ptr<ViewController> controller);

} // namespace ui
