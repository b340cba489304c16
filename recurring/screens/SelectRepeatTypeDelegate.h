#pragma once

#include <string>

// Told by the repeat-type screen of the chosen repeat-type text (the stored, English text) when
// the user goes back. The delegate keeps the type and pops the screen.
class SelectRepeatTypeDelegate {
public:
    virtual ~SelectRepeatTypeDelegate() = default;
    virtual void repeatTypeDidSelected(const std::string& repeatType) = 0;
};
