#pragma once

#include <memory>
#include <vector>

namespace ui {
class View;
class ViewController;
class Window;
} // namespace ui

// Where popups go and who presents them: the key window, the controller on top, the status-bar
// height and the bottom safe-area inset, and views sorted by tag. Class operations only, no
// state. Main thread.
class Constants {
public:
    // The first window of the screen's list that is key; nothing when none is.
    static ui::Window* keyWindow();
    // From the application delegate's window (not the key window): its root controller followed
    // down the presented controllers; the root itself when nothing is presented.
    static ui::ViewController* currentTopViewController();
    // The key window's status-bar height (its top inset); 0 without a key window.
    static double statusBarHeight();
    // The key window's bottom safe-area inset; 0 without a key window.
    static double bottomPadding();
    // How much of the bottom of `screen`'s view the home indicator covers beyond the bars over it
    // (a scroll view keeps its content clear of the bars by itself, see ui::ScrollView). A scrolling
    // list keeps that much room below its last row.
    static double bottomCoveredIn(ui::ViewController& screen);
    // The same views in ascending order of their tags; equal tags keep their order.
    static std::vector<std::shared_ptr<ui::View>> sortByObjectTag(std::vector<std::shared_ptr<ui::View>> views);
};
