#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"

#include "store/StoreEvents.h"

namespace ui {
class ViewController;
}

// Keeps what a screen shows in step with the state it shows: the store's figures, by default,
// or any state that announces its changes by a notification. A screen keeps one as a member,
// made in viewDidLoad with the screen itself and its redraw. When one of the notifications is
// posted (on another thread, it is taken to the main one first):
// - while the screen is in view (appearing or shown, ui::ViewController::isAppearingOrVisible),
//   `redraw` runs at once;
// - otherwise the screen is marked stale, and redrawIfStale(), which the screen calls from its
//   viewWillAppear, runs `redraw` as it comes back into view. A screen that redraws on every
//   appearance anyway need not call it.
// Holds the screen weakly; `redraw` must not own it either. Main thread.
class ScreenRefresher {
public:
    ScreenRefresher() = default;
    ScreenRefresher(std::weak_ptr<ui::ViewController> screen, std::function<void()> redraw,
        std::vector<std::string> notificationNames = { StoreEvents::kStoreDidChangeNotificationName });

    // Runs the redraw when a change was announced while the screen was out of view; says whether
    // it ran.
    bool redrawIfStale();
    bool isStale() const;

private:
    struct Watch {
        std::weak_ptr<ui::ViewController> screen;
        std::function<void()> redraw;
        bool stale = false;
    };
    static void changed(Watch& watch);

    std::shared_ptr<Watch> watch_;
    std::vector<base::NotificationCenter::Observation> observations_;
};
