#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertAction.h"
#include "platform/ui/ViewController.h"

namespace ui {

class TextField;
class Window;

enum class AlertControllerStyle { Alert, ActionSheet };

// A message with buttons that waits for the user: a centred card (Alert) or a column of buttons
// at the bottom (ActionSheet) over a dimmed screen. A tap on an action dismisses the alert and
// then runs that action's handler, once: later taps during the dismissal are ignored. By the
// keyboard, Enter presses the preferred action's button (the one drawn bold) and Escape the
// cancel action's; Tab moves between the buttons. An alert of the Alert style takes only the input
// given after it came (HeldInput::alertShown): keys and clicks held while the work that ends in it
// ran were not meant as its answer.
//
// show() presents it from a window of its own, one level above the topmost window, so that it
// lies over every screen, popup and modal and needs no presenting controller; the window lives
// until the alert has gone. It can also be presented like any controller. The card, its texts and
// its buttons take their colours from Appearance::alert() where it sets them, when the alert loads.
// Main thread only; always made with std::make_shared.
class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> alertControllerWithTitle(
        std::string title, std::string message, AlertControllerStyle style);
    AlertController(std::string title, std::string message, AlertControllerStyle style);
    ~AlertController() override;

    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    AlertControllerStyle preferredStyle() const { return style_; }

    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }

    // The action drawn as the default (bold) and taken by Enter: the one set here (one of the
    // actions), else, in an alert with a text field, the first action not of the Cancel style (the
    // one that takes what was typed), else the cancel action. Set before the alert is shown.
    std::shared_ptr<AlertAction> preferredAction() const;
    void setPreferredAction(std::shared_ptr<AlertAction> action) { preferredAction_ = std::move(action); }
    // The action Escape takes: the one of the Cancel style, else the only action; else none.
    std::shared_ptr<AlertAction> cancelAction() const;

    // Adds a text field below the message; `configurationHandler` (may be empty) sets it up at
    // once. The first field takes the keyboard when the alert appears; action handlers read what
    // was typed through textFields(). Requires: the Alert style, and a view not yet loaded.
    void addTextFieldWithConfigurationHandler(std::function<void(TextField&)> configurationHandler = {});
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }

    // Presents the alert from its own window above all others. An alert shown this way that is up
    // and says the same (title, message and buttons, no text field) is replaced: it goes at once and
    // its cancel action's handler runs, as if it had been cancelled; this one takes its place.
    void show(bool animated = true);
    // The window of show(), while the alert is on screen.
    Window* alertWindow() const { return alertWindow_.get(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Up and Down step the ring along buttons shown one under another (an action sheet's
    // choices), wrapping round, unless the message scrolls by them.
    bool keyDown(const KeyEvent& event) override;

private:
    void actionTapped(const std::shared_ptr<AlertAction>& action);
    bool saysTheSameAs(const AlertController& other) const;
    // Takes the alert away at once, running its cancel action's handler.
    void withdraw();
    std::vector<std::shared_ptr<AlertAction>> actionsInShownOrder() const;
    // Whether the buttons share one row: an alert's two, when both titles fit their half.
    bool buttonsSideBySide() const;

    std::string message_;
    AlertControllerStyle style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::shared_ptr<AlertAction> preferredAction_;
    std::vector<std::shared_ptr<TextField>> textFields_;
    std::shared_ptr<Window> alertWindow_;
    bool answered_ = false; // an action was tapped; the alert is on its way out
    std::vector<std::weak_ptr<View>> stackedButtons_; // the buttons, top to bottom, when one under another
    std::weak_ptr<View> messageRoom_;
};

} // namespace ui
