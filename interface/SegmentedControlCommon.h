#pragma once

namespace ui {
class SegmentedControl;
}

// Restyles a segmented control flat in its tint colour: the selected segment filled with the
// tint, the others on the theme's card colour, titles at the system font of 13 points in the tint
// (the selected one in the card colour), each as dark or light as it must be to read on its fill,
// and a one-point border in the tint. Main thread.
void ensureiOS12Style(ui::SegmentedControl& control);
