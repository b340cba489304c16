#pragma once

#include "history/screens/LayoutCalculator.h"

// The tablet layout: the page image as it is, and the button row centred in the room below the
// pages (raised by 50 points, less the bottom inset).
class iPadLayoutCalculator : public LayoutCalculator {
public:
    iPadLayoutCalculator();

private:
    void setButtonPosition(float screenHeight, float bottomInset);
};
