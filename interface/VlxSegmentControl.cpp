#include "interface/VlxSegmentControl.h"

#include "platform/ui/Touch.h"

void VlxSegmentControl::endTracking(const ui::Touch* touch)
{
    const int before = selectedSegmentIndex();
    const bool onSelected = touch && before != kNoSegment && segmentAtPoint(touch->locationInView(this)) == before;
    ui::SegmentedControl::endTracking(touch);
    if (onSelected && selectedSegmentIndex() == before)
        sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}
