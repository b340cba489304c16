#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace ui {
class ActivityIndicatorView;
class Label;
}

// What the older pushed picker screens (amount, date, reminder, comments) share: the screen on
// the theme's background with its title and a "Back" button that hands the answer over, the tile
// that shows the value, the small activity indicator that runs while the answer is handed over,
// and the pop of the cancel path. The subclass builds its own views in viewDidLoad with these
// steps. Main thread.
class PushedPickerViewCtrl : public ui::ViewController {
protected:
    // The background, the title, and a "Back" button that calls `answer`.
    void setUpScreen(const std::string& title, std::function<void()> answer);
    // The tile that shows the value: the text background in a hairline frame.
    static void styleValueBox(ui::View& box);
    // The value in large type in its tile: light, shrinking to fit, centred, in the accent colour.
    static void styleValueLabel(ui::Label& label);
    // Adds the activity indicator over the views added so far.
    void addActivityIndicator();
    // Runs `tell`, which hands the answer to the delegate, while the indicator animates.
    void handOver(const std::function<void()>& tell);
    // Pops the screen off its navigation stack, telling nobody.
    void popScreen();

private:
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator_;
};
