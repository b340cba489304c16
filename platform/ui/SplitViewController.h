#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

enum class SplitViewDisplayMode { Automatic, AllVisible };

// Two columns side by side, both always visible: the primary controller on the left, at most
// maximumPrimaryColumnWidth wide (and at most 40% of the width), and the detail controller in the
// rest. The detail can be replaced at any time. Each column is a focus group (View::setFocusGroup):
// Tab runs through the primary column's stops, then the detail's. Main thread only; always made with std::make_shared.
class SplitViewController : public ViewController {
public:
    static constexpr double kDefaultMaximumPrimaryColumnWidth = 320;

    SplitViewController();
    ~SplitViewController() override;

    // Primary, then detail; extra controllers are ignored.
    std::vector<std::shared_ptr<ViewController>> viewControllers() const;
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    ViewController* primaryViewController() const { return primary_.get(); }
    ViewController* detailViewController() const { return detail_.get(); }
    // Replaces the detail controller.
    void showDetailViewController(std::shared_ptr<ViewController> controller);

    double maximumPrimaryColumnWidth() const { return maximumPrimaryWidth_; }
    void setMaximumPrimaryColumnWidth(double width);
    double primaryColumnWidth() const;
    // Kept as data: both columns always show.
    SplitViewDisplayMode preferredDisplayMode() const { return displayMode_; }
    void setPreferredDisplayMode(SplitViewDisplayMode mode) { displayMode_ = mode; }

    void loadView() override;

private:
    void layoutContent(View& container);
    Rect primaryFrame(const Rect& bounds) const;
    Rect detailFrame(const Rect& bounds) const;
    void replace(std::shared_ptr<ViewController>& slot, std::shared_ptr<ViewController> controller);

    std::shared_ptr<ViewController> primary_;
    std::shared_ptr<ViewController> detail_;
    double maximumPrimaryWidth_ = kDefaultMaximumPrimaryColumnWidth;
    SplitViewDisplayMode displayMode_ = SplitViewDisplayMode::AllVisible;
};

} // namespace ui
