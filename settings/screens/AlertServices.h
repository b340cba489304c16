#pragma once

#include <memory>

namespace ui {
class ViewController;
class Window;
} // namespace ui

// Shows the share prompt over `window` when it is switched on ("kFacebookAlertShowAgain") and its
// schedule says it is due. Nothing in the app makes one. Main thread.
class AlertServices {
public:
    AlertServices(ui::Window* window, std::weak_ptr<ui::ViewController> rootViewCtrl);

    // Whether the popup was added.
    bool showFacebookAlert();

private:
    ui::Window* window_;
    std::weak_ptr<ui::ViewController> rootViewCtrl_;
};
