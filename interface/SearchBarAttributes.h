#pragma once

#include "platform/ui/Color.h"

namespace ui {
class SearchBar;
}

// Colours the search field of a bar: for each direct subview of the bar, the first text field
// among that subview's own subviews gets `color` as its background, at most one per subview. A
// direct subview that is itself a text field (our bar holds its field directly) gets it too.
// Main thread.
void changeDefaultBackgroundColor(ui::SearchBar& searchBar, ui::Color color);
