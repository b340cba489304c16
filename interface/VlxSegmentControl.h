#pragma once

#include "platform/ui/SegmentedControl.h"

// A segmented control that sends its value-changed actions again when the selected segment is
// tapped once more (the report's period control reopens its picker that way). Everything else is
// the toolkit's control. Main thread.
class VlxSegmentControl : public ui::SegmentedControl {
public:
    using ui::SegmentedControl::SegmentedControl;

protected:
    void endTracking(const ui::Touch* touch) override;
};
