#pragma once

#include "platform/ui/Label.h"

// The title view of navigation items: as wide as the key window and 44 high, centred, in the theme's
// text colour and "Avenir-Medium" 20, shrinking to fit down to kMinimumScaleFactor of that size;
// what still does not fit is cut with "…". The caller sets the text. Main thread.
class NavBarTitleLabel : public ui::Label {
public:
    static constexpr double kMinimumScaleFactor = 0.6;

    NavBarTitleLabel();
};
