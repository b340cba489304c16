#pragma once

#include "platform/ui/View.h"

// The line under a navigation bar, in the theme's text background so the bar and the screen meet
// without a seam. The caller gives the frame. Main thread.
class VlxNavBarBottomLine : public ui::View {
public:
    explicit VlxNavBarBottomLine(const ui::Rect& frame);
};
