#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace ui {

class View;
class ViewController;

// Loads the view of `controller`, about to be shown at `frame` in its container's view, at that
// frame: the view takes the frame as soon as loadView sets it, before viewDidLoad, so that what
// the controller builds from its bounds (and the views of its own children, which a container
// loads in its loadView) fits the place it shows in from the start: a pane of a split view, or
// the room below a navigation bar. A view already loaded is returned as it is. Containers call
// it where they first show a child. Main thread only.
const std::shared_ptr<View>& loadViewInFrame(ViewController& controller, const Rect& frame);

} // namespace ui
