#pragma once

// Helpers shared by the ui tests: a clean screen for every test, windows, touches by point.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui::testing {

// Resets the screen, the touch state and instant animations before each test.
void installCleanSlate();

inline std::shared_ptr<Window> showWindow(const Rect& frame = Rect(0, 0, 320, 480))
{
    auto window = std::make_shared<Window>(frame);
    window->makeKeyAndVisible();
    return window;
}

inline void touchAt(TouchPhase phase, Point point, int finger = 0)
{
    EventDispatcher::touch(phase, point, finger);
}

inline void tapAt(Point point)
{
    touchAt(TouchPhase::Began, point);
    touchAt(TouchPhase::Ended, point);
}

inline void advance(double seconds)
{
    base::Clock::advance(seconds);
    RunLoop::main().runOnce();
}

// A view that writes what happens to it into a shared log as "name:event".
class RecordingView : public View {
public:
    RecordingView(std::string name, const Rect& frame, std::vector<std::string>& log)
        : View(frame)
        , name_(std::move(name))
        , log_(log)
    {
    }
    void touchesBegan(const TouchSet&) override { log_.push_back(name_ + ":began"); }
    void touchesMoved(const TouchSet&) override { log_.push_back(name_ + ":moved"); }
    void touchesEnded(const TouchSet&) override { log_.push_back(name_ + ":ended"); }
    void touchesCancelled(const TouchSet&) override { log_.push_back(name_ + ":cancelled"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

std::string join(const std::vector<std::string>& parts);

// Draws every window of the screen as the host does, on a dark grey ground, at scale 2, and
// writes the picture to <build>/snapshots/<name> for a person to look at. Returns the picture.
gfx::Bitmap writeScreenSnapshot(const std::string& name, Size size = Screen::main().bounds().size);

} // namespace ui::testing
