#pragma once

#include "platform/base/Date.h"

// Told by the date screen of the chosen date when the user goes back; the delegate pops the screen.
class SelectDateViewDelegate {
public:
    virtual ~SelectDateViewDelegate() = default;
    virtual void dateDidSelected(base::Date date) = 0;
};
