#pragma once

#include "platform/ui/View.h"

// A view whose top edge slopes: it is cut along a line from the top right corner down to
// slantHt points below the top left corner, and only what lies under the line shows (its
// subviews too). The cut follows the bounds at every layout. Kept for interface files; nothing
// in the app makes one. Main thread; made with std::make_shared.
class SlantedView : public ui::View {
public:
    explicit SlantedView(const ui::Rect& frame = {});

    double slantHt() const { return slantHt_; }
    void setSlantHt(double height);

    // Recomputes the cut from the bounds and slantHt.
    void updatePath();

protected:
    void layoutSubviews() override;

private:
    void setup();

    double slantHt_ = 0;
};
