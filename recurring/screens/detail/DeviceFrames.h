#pragma once

namespace ui {
class View;
}

namespace recurring::detail {

// What the frame factories of the recurring picker screens ask of the device (DeviceInfo) and
// the screen. Main thread.

bool isPad();
// The app's content width (AppCentral).
double contentWidth();
// The x that centres a view `width` wide on the screen (the tablet's content pane is narrower
// than the screen).
double padOffset(double width);

// Moves a view framed on a tablet with padOffset to the same place in a view `width` wide (a
// sheet or the side pane is narrower than the screen). Phone frames stay.
void fitToWidth(ui::View& view, double width);

// One value per phone type: "iPhone", "iPhone 5", "iPhone 6", "iPhone 6 Plus", any other.
struct PhoneValues {
    double iPhone, iPhone5, iPhone6, iPhone6Plus, other;
};
// The value for the device this runs as.
double forPhone(const PhoneValues& values);

} // namespace recurring::detail
