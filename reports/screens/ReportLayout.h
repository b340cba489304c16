#pragma once

#include "platform/ui/View.h"

// The width the report screens lay out by: the app's content width, or, before the shell has
// set one (a screen shown on its own), the width of the given view.
double reportContentWidth(const ui::View& view);
