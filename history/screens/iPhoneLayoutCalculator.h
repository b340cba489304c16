#pragma once

#include "history/screens/LayoutCalculator.h"

// The phone layout: the page image drawn as a template, and the button row 70 points above the
// bottom of the screen (less the home indicator's inset) with room for 200-point buttons.
class iPhoneLayoutCalculator : public LayoutCalculator {
public:
    iPhoneLayoutCalculator();

private:
    void setButtonPosition(float screenHeight, float bottomInset);
};
