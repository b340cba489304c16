#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

// The right pane of the tablet's split view: a plain container into which each screen chosen in
// the side menu slides from the right. Main thread; made with std::make_shared.
class RightViewController : public ui::ViewController {
public:
    // Adds `screen` as the pane's content and slides its view in from the right edge (0.8 s
    // spring). The screen shown before is removed once the new one is in place.
    void showScreen(const std::shared_ptr<ui::ViewController>& screen);
    // The screen shown last, or nothing.
    ui::ViewController* currentScreen() const { return current_.get(); }

private:
    std::shared_ptr<ui::ViewController> current_;
};
