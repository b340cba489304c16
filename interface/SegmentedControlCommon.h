#pragma once

namespace ui {
class SegmentedControl;
}

// Restyles a segmented control flat in its tint colour: the selected segment filled with the
// tint, the others on the control's own background (clear when it has none), titles in the
// tint at the system font of 13 points, and a one-point border in the tint. Main thread.
void ensureiOS12Style(ui::SegmentedControl& control);
