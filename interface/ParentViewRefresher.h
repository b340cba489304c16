#pragma once

namespace ui {
class ViewController;
}

// Makes a parent screen reload after a modal edit closes. On a tablet the parent stays on screen
// under the modal card and never reappears by itself, so its appearance calls are run again; on a
// phone the parent reappears on its own and nothing is done. Main thread.
class ParentViewRefresher {
public:
    static void refresh(ui::ViewController* controller);
};
