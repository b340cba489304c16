#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

class AppFrame;

// The security settings: passcode and biometric unlock.
// For now the screen shows its title over an empty view in the theme's colours.
// Main thread; made with std::make_shared.
class SecurityViewController : public ui::ViewController {
public:
    SecurityViewController();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    void viewDidLoad() override;

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
};
