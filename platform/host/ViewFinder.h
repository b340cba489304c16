#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {
class View;
class Window;
}

namespace host {

// Looks up views on ui::Screen::main() the way a test names them: by what they say
// (accessibilityLabel()), by accessibility identifier or by tag. Windows are searched front-most
// first and each tree depth first, subviews front-most first, so that a match the user would see
// on top wins. Shown matches are preferred to hidden ones. Main thread only.
class ViewFinder {
public:
    static std::shared_ptr<ui::View> byLabel(std::string_view label);
    static std::shared_ptr<ui::View> byIdentifier(std::string_view identifier);
    static std::shared_ptr<ui::View> byTag(int tag);

    // True when the view and all its ancestors are shown (not hidden, alpha at least ui::kInvisibleAlpha), its
    // window is on the screen and some of it lies within the window.
    static bool isShown(const ui::View& view);

    // The view's bounds centre in screen coordinates.
    static ui::Point centerOnScreen(const ui::View& view);
    // The window on the screen that holds `view`, or nothing.
    static std::shared_ptr<ui::Window> windowOf(const ui::View& view);

    // The name of the view's class without namespaces ("Label", "View", "SampleCard").
    static std::string className(const ui::View& view);
};

} // namespace host
