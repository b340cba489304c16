#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"

namespace ui {

// The on-screen keys of a number, decimal or phone pad, for users with a mouse: twelve keys in
// four rows (1 to 9; then the decimal separator of the current locale, "+" on a phone pad or
// nothing on a number pad; 0; delete). A key comes in through ui::KeyInput exactly as a key of
// the physical keyboard does (its text, or Backspace), so it reaches the first responder on the
// same path and the field's own rules and its delegate apply. Shown by ui::Keyboard in the
// keyboard area, in the look Appearance::keypad() gives when it is made. Main thread only.
class Keypad : public View {
public:
    static constexpr double kKeyGap = 6;

    // Whether `type` has a keypad; other keyboards show no keys on screen.
    static bool hasKeys(KeyboardType type);

    explicit Keypad(KeyboardType type, const Rect& frame = {});

    KeyboardType keyboardType() const { return type_; }
    // The text of each key, row by row ("" for the empty place, "⌫" for delete).
    const std::vector<std::string>& keyTitles() const { return titles_; }

protected:
    void layoutSubviews() override;

private:
    class Key;

    const KeyboardType type_;
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<View>> keys_;
};

} // namespace ui
