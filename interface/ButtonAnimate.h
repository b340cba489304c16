#pragma once

#include <memory>

namespace ui {
class Button;
class View;
}

// A short pulse: the view's scale springs from 0.95 to 1 and back, twice, under the layer key
// "pulse" (a newer pulse replaces a running one). Main thread.
void pulsate(ui::Button& button);
// The same pulse on any view; nothing when there is none.
void pulsateView(const std::shared_ptr<ui::View>& view);
