#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace ui {

// A colour and a font for a piece of text; either may be left to the control's own default.
struct TextAttributes {
    std::optional<Color> color;
    std::optional<Font> font;
};

struct NavigationBarAppearance {
    std::optional<Color> barTintColor;  // the bar's fill
    std::optional<Color> backgroundColor;
    std::optional<Color> tintColor;  // bar buttons and the back button
    std::optional<Color> borderColor;  // the layer's border colour
    TextAttributes titleTextAttributes;
    std::optional<bool> translucent;
    std::optional<bool> showsShadow;  // the hairline under the bar
};

struct BarButtonItemAppearance {
    TextAttributes normalTitleTextAttributes;
};

struct SwitchAppearance {
    std::optional<Color> onTintColor;
};

struct SegmentedControlAppearance {
    std::optional<Color> selectedSegmentTintColor;
    TextAttributes normalTitleTextAttributes;
    TextAttributes selectedTitleTextAttributes;
};

struct TableViewAppearance {
    std::optional<Color> backgroundColor;
};

struct TableViewCellAppearance {
    std::optional<Color> backgroundColor;
    std::optional<Color> selectedBackgroundColor;  // the selected background view's colour
    std::optional<Color> textLabelHighlightedTextColor;
    std::optional<Font> textLabelFont;
    std::optional<Color> detailTextLabelHighlightedTextColor;
    std::optional<Font> detailTextLabelFont;
};

// App-wide defaults per class of control (the theme's colours and fonts). A control reads the
// defaults of its class once, when it is made, and applies those that are set over its built-in
// look; controls that exist already keep their look, so a screen that must follow a change
// recolours its own views. Edit the defaults through the references:
//
//   ui::Appearance::navigationBar().barTintColor = theme.textBackground;
//
// reset() forgets every default (tests). Main thread only.
class Appearance {
public:
    static NavigationBarAppearance& navigationBar();
    static BarButtonItemAppearance& barButtonItem();
    static SwitchAppearance& switchControl();
    static SegmentedControlAppearance& segmentedControl();
    static TableViewAppearance& tableView();
    static TableViewCellAppearance& tableViewCell();

    static void reset();
};

}  // namespace ui
