#pragma once

#include "platform/ui/Label.h"

// "No results", shown where a search found nothing (a list's or a grid's empty area): centred, in
// the theme's detail text colour and "Avenir-Medium" 17, accessibility identifier "NoResults". The
// owner places it and shows or hides it after each search; setColors() follows a theme change.
// Main thread.
class NoResultsLabel : public ui::Label {
public:
    NoResultsLabel();
    void setColors();
};
