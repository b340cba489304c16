#pragma once

#include <string>

// Told by the calculator keypad of every change of its text.
class VXCalcButtonDelegates {
public:
    virtual ~VXCalcButtonDelegates() = default;
    // The keypad's whole text after a key or an evaluation.
    virtual void didTextUpdated(const std::string& text) = 0;
};
