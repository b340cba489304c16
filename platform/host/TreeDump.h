#pragma once

#include <string>

namespace ui {
class View;
}

namespace host {

// Renders a view tree as text, one line per view, indented two spaces per level, for tests to
// compare with an expected string:
//
//   Window (0,0,375,667)
//     Card (16,40,343,120) #summaryCard
//       Label (12,8,200,24) "Balance"
//     Button (16,180,343,44) "Save" hidden
//
// Each line gives the class name, the frame in the superview's coordinates (numbers as short as
// they can be), the accessibility identifier after "#", the label in quotes and "hidden" for a view
// that is hidden or fully transparent. Hidden views' subtrees are listed too. Main thread only.
class TreeDump {
public:
    static std::string of(const ui::View& view);
    // Every window of ui::Screen::main(), bottom first.
    static std::string ofScreen();
};

} // namespace host
