#pragma once

#include <string>

namespace ui {
class View;
}

namespace ui::detail {

// The title of the screen `view` is on, as its navigation bar shows it: the nearest view
// controller up the view's superviews with a title (its own, its navigation item's, or what its
// title view says). Empty when no screen up the tree has one. Main thread only.
std::string screenTitle(const View& view);

} // namespace ui::detail
