#pragma once

// What the view factories of the older entry screens (amount, date, reminder) frame their views
// by: the device type, the widths of the content and the screen, and where a picker sits on each
// phone. Main thread.
namespace ui {
class View;
}

namespace factoryframes {

bool isPad();
// The app's content width and the main screen's width.
double contentWidth();
double screenWidth();
// Moves a view framed on a tablet for the whole screen's width to the same place in a view
// `width` wide (a sheet or the side pane is narrower than the screen). Phone frames stay.
void fitToWidth(ui::View& view, double width);
// The top of the picker (the wheels) on a phone screen: the smaller the phone, the higher.
double phonePickerTop();

} // namespace factoryframes
