#pragma once

#include "platform/base/Date.h"

// Told by the date and time popup what the user chose on Done.
class VXDateSelectionViewDelegate {
public:
    virtual ~VXDateSelectionViewDelegate() = default;
    // The picked date and time, and whether "Forever" (no end) was chosen after the last change.
    virtual void didDateSelected(base::Date date, bool isForever) = 0;
};
