#pragma once

// Helpers for the view controller tests: a controller that logs its appearance calls, pumping
// the run loop, and tapping a view where it shows.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include "UiTestSupport.h"

namespace ui::testing {

// Writes "name:willAppear", "name:didAppear", "name:willDisappear", "name:didDisappear" and
// "name:didLoad" into a shared log.
class LoggingController : public ViewController {
public:
    LoggingController(std::string name, std::vector<std::string>& log)
        : name_(std::move(name))
        , log_(log)
    {
        setTitle(name_);
    }
    void viewDidLoad() override { log_.push_back(name_ + ":didLoad"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ":willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ":didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ":willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ":didDisappear"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

inline void pump()
{
    for (int turn = 0; turn < 100 && !RunLoop::main().isIdle(); ++turn)
        RunLoop::main().runOnce();
    RunLoop::main().runOnce();
}

// Taps the centre of `view` as the screen shows it (the window must be at the screen's origin).
inline void tapView(const View& view)
{
    tapAt(view.convertPoint(view.bounds().center(), nullptr));
    pump();
}

// Takes what was logged so far and clears the log.
inline std::string drain(std::vector<std::string>& log)
{
    std::string text = join(log);
    log.clear();
    return text;
}

} // namespace ui::testing
