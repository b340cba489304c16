#pragma once

#include <memory>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/ViewController.h"

namespace ui {
class NavigationController;
class SplitViewController;
}

class HistoryViewController;
class LeftViewController;
class RightViewController;
class RootViewCtrl;

// The tablet's navigation: a split view with the side menu on the left (at most 256 points wide)
// and a right pane into which each chosen screen slides. Starts on the home content. Every
// choice makes its screen anew except History, whose screen is kept with its state. Recolours
// itself on theme changes. Main thread; made with std::make_shared.
class VlxSplitViewController : public ui::ViewController {
public:
    static constexpr double kPrimaryColumnWidth = 256;

    void setRootViewCtrl_(const std::shared_ptr<RootViewCtrl>& root) { rootViewCtrl_ = root; }

    void viewDidLoad() override;
    void setColors();
    void didThemeSelection() { setColors(); }

    void didAccountSelected();
    // The store changed under the screens (a restore, a sync): the home content is made anew where
    // the pane shows it. A pane that shows another screen keeps it, with its focus; the side menu
    // makes the home content anew when it next opens it.
    void reloadHome();
    void didRecentSelected();
    void didHistorySelected();
    void didReportsSelected();
    void didSecuritySelected();
    void didUtilitiesSelected();
    void didInfoSelected();
    void didThemeSelected();

    const std::shared_ptr<HistoryViewController>& historyViewCtrl() const { return historyViewCtrl_; }
    const std::shared_ptr<LeftViewController>& leftView() const { return leftView_; }
    const std::shared_ptr<ui::NavigationController>& recentNavCtrl() const { return recentNavCtrl_; }
    const std::shared_ptr<RightViewController>& rightView() const { return rightView_; }

private:
    std::shared_ptr<LeftViewController> leftView_;
    std::shared_ptr<RightViewController> rightView_;
    std::shared_ptr<ui::SplitViewController> splitViewCtrl_;
    std::weak_ptr<RootViewCtrl> rootViewCtrl_; // the root controller owns this; not owned back
    std::shared_ptr<ui::NavigationController> accNavCtr_;
    std::shared_ptr<ui::NavigationController> recentNavCtrl_;
    std::shared_ptr<ui::NavigationController> reportNavCtrl_;
    std::shared_ptr<ui::NavigationController> securityNavCtrl_;
    std::shared_ptr<ui::NavigationController> utilsNavCtrl_;
    std::shared_ptr<ui::NavigationController> settingsNavCtrl_;
    std::shared_ptr<ui::NavigationController> themeNavCtrl_;
    std::shared_ptr<HistoryViewController> historyViewCtrl_;

    // Wraps the screen in a new navigation controller kept in `slot` and shows it.
    template <typename Screen> void showWrapped(std::shared_ptr<ui::NavigationController>& slot);

    base::NotificationCenter::Observation themeObservation_;
};
