#pragma once

namespace ui {
class Button;
}

// Told by the bare number pads which key was pressed; the key's tag says which (0 to 9 the
// digits, 10 the point, -1 backspace). The receiver keeps the text and applies the typing rule.
class VXDecimalPadDelegate {
public:
    virtual ~VXDecimalPadDelegate() = default;
    virtual void decimalPadDidButtonClicked(ui::Button& key) = 0;
};
