#pragma once

#include <string>

// Told by the calculator keypad of every change of its text.
class VXCalcButtonDelegates {
public:
    virtual ~VXCalcButtonDelegates() = default;
    // The keypad's whole text after a key or an evaluation.
    virtual void didTextUpdated(const std::string& text) = 0;
    // After the "=" key, or "Done" on a pending sum: whether the text could be evaluated. When it could, `text` is
    // the result and didTextUpdated came first; when not, `text` is what stays on the keypad.
    virtual void didEvaluateText(const std::string& text, bool evaluated)
    {
        (void)text;
        (void)evaluated;
    }
    // After the "Done" key on a text with nothing left to evaluate (one plain amount, `text`); a
    // pending sum is evaluated as by "=" instead. By default nothing happens.
    virtual void didTapDoneKey(const std::string& text) { (void)text; }
};
