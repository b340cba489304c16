#pragma once

#include <string>

// Told by the amount screen of the typed text ("12.5", "12.") when the user goes back; the
// delegate reads the amount from it and pops the screen.
class AmountViewCtrlDelegate {
public:
    virtual ~AmountViewCtrlDelegate() = default;
    virtual void amountDidEntered(const std::string& amount) = 0;
};
