#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class AlertController;
class ViewController;
} // namespace ui

// A message the user only acknowledges: a title (may be empty) and a text over one "Ok" button.
// Every screen builds such an alert here, so all of them show the same button. `closed` (may be
// empty) runs once, after the alert has gone, when "Ok" was tapped. Class operations only, no
// state; the returned alert is already on its way to the screen. Main thread.
class MessageAlert {
public:
    using Closed = std::function<void()>;

    // Shows the message from a window of its own, above every screen, popup and modal.
    static std::shared_ptr<ui::AlertController> show(std::string title, std::string message, Closed closed = {});
    // Presents the message from `presenter`, animated.
    static std::shared_ptr<ui::AlertController> present(
        ui::ViewController& presenter, std::string title, std::string message, Closed closed = {});

private:
    static std::shared_ptr<ui::AlertController> make(std::string title, std::string message, Closed closed);
};
