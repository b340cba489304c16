#pragma once

#include <memory>

#include "settings/screens/FacebookAlertViewDelegate.h"

namespace ui {
class View;
class ViewController;
} // namespace ui

class FacebookAlertView;

// The share prompt: decides by its schedule whether it is due, makes the popup and, on "Share",
// shares the product's page and closes the popup. Nothing in the app shows it (see AlertServices).
// Main thread.
class FacebookAlert : public FacebookAlertViewDelegate, public std::enable_shared_from_this<FacebookAlert> {
public:
    static std::shared_ptr<FacebookAlert> sharedInstance();

    void setRootViewCtrl_(std::weak_ptr<ui::ViewController> root) { rootViewCtrl_ = std::move(root); }
    // Uses up the first unused date of the schedule when it has passed; stores the schedule back.
    bool canShowFacebookAlert();
    // A popup over the main screen, with this object as its delegate.
    std::shared_ptr<ui::View> showPopup();
    void didShareBtnTapped() override;

private:
    std::shared_ptr<FacebookAlertView> fbAlertView;
    std::weak_ptr<ui::ViewController> rootViewCtrl_;
};
