#pragma once

#include "platform/ui/Color.h"

// The fixed colours of the engagement popups (newsletter, rating, share). Any thread.
class AlertViewtConstants {
public:
    static ui::Color popupNavColor() { return ui::Color::fromRGBA8(245, 98, 69); }
    static ui::Color popupTextColor() { return ui::Color::fromRGBA8(128, 128, 128); }
    static ui::Color popupDetailedTextColor() { return ui::Color::white(); }
    static ui::Color popupBtnColor() { return ui::Color::fromRGBA8(224, 93, 56); }
    static ui::Color popupTryItBtnColor() { return ui::Color::fromRGBA8(255, 135, 102); }
};
