#pragma once

#include <string>

// Told by the repeat-type popup of the chosen repeat-type text (the stored, English text) when
// the user presses Done; closing the popup tells nothing.
class SelectRecurringTypeDelegate {
public:
    virtual ~SelectRecurringTypeDelegate() = default;
    virtual void didSelectRecurringType(const std::string& recurringType) = 0;
};
