#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
}

namespace host::detail {

// "Pasting… Press Esc to cancel." on a card at the foot of the window, in the colours of the app's
// alerts (ui::Appearance::alert()), while another program's text is on its way (DesktopClipboard).
// It takes no touches: the screen under it works on. Main thread only.
class PastingNotice : public ui::View {
public:
    PastingNotice();

    // Sizes the card to its text and places it at the foot of `window` (the window's bounds), in
    // the middle.
    void place(const ui::Rect& window);

private:
    std::shared_ptr<ui::Label> label_;
};

} // namespace host::detail
