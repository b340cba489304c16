#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TitleTextAttributes.h"

namespace ui {

struct NavigationBarAppearance {
    std::optional<Color> barTintColor; // the bar's fill
    std::optional<Color> backgroundColor;
    std::optional<Color> tintColor; // bar buttons and the back button
    std::optional<Color> borderColor; // the layer's border colour
    TitleTextAttributes titleTextAttributes;
    std::optional<bool> translucent;
    std::optional<bool> showsShadow; // the hairline under the bar
};

struct BarButtonItemAppearance {
    std::optional<Color> tintColor; // titles and images without attributes of their own
    TitleTextAttributes normalTitleTextAttributes;
    TitleTextAttributes highlightedTitleTextAttributes;
    TitleTextAttributes disabledTitleTextAttributes;
};

struct SwitchAppearance {
    std::optional<Color> onTintColor;
    std::optional<Color> thumbTintColor;
};

struct SegmentedControlAppearance {
    std::optional<Color> tintColor; // the outline, and titles without attributes of their own
    std::optional<Color> backgroundColor;
    std::optional<Color> selectedSegmentTintColor;
    TitleTextAttributes normalTitleTextAttributes;
    TitleTextAttributes selectedTitleTextAttributes;
};

struct SearchBarAppearance {
    std::optional<Color> barTintColor; // the band around the field, where the bar sets none of its own
    std::optional<Color> searchFieldBackgroundColor; // the rounded field's fill
    std::optional<Color> textColor; // what is typed
    std::optional<Color> placeholderColor;
};

// Alerts and action sheets alike.
struct AlertAppearance {
    std::optional<Color> backgroundColor; // the card
    std::optional<Color> textColor; // the title and the message
    std::optional<Color> tintColor; // the buttons' titles (but a destructive one's)
    std::optional<Color> destructiveColor; // a destructive button's title
    std::optional<Color> fieldBackgroundColor; // a text field's fill (white by default)
    std::optional<Color> fieldTextColor; // what is typed in a text field
};

struct TableViewAppearance {
    std::optional<Color> backgroundColor;
    std::optional<Color> separatorColor;
    std::optional<Color> sectionTitleColor; // the header and footer titles of a grouped table
};

struct TableViewCellAppearance {
    std::optional<Color> backgroundColor;
    std::optional<Color> selectedBackgroundColor; // the selected background view's colour
    std::optional<Color> textLabelHighlightedTextColor;
    std::optional<Font> textLabelFont;
    std::optional<Color> detailTextLabelHighlightedTextColor;
    std::optional<Font> detailTextLabelFont;
};

// The platform's controls that come in a light and a dark look: picker wheels (a date picker's too)
// and the on-screen keypad.
struct InterfaceStyleAppearance {
    std::optional<UserInterfaceStyle> userInterfaceStyle; // light when not set
};

// App-wide defaults per class of control (the theme's colours and fonts). A control reads the
// defaults of its class when it is made and applies those that are set over its built-in look;
// it takes them again when it first lays out in a window and after every didChange(), following
// each default that changed wherever it still shows the old one (what code set on the control
// itself stays). Edit the defaults through the references, then tell the controls on screen:
//
//   ui::Appearance::navigationBar().barTintColor = theme.textBackground;
//   ui::Appearance::didChange();
//
// reset() forgets every default (tests). Main thread only.
class Appearance {
public:
    static NavigationBarAppearance& navigationBar();
    static BarButtonItemAppearance& barButtonItem();
    static SwitchAppearance& switchControl();
    static SegmentedControlAppearance& segmentedControl();
    static SearchBarAppearance& searchBar();
    static AlertAppearance& alert();
    static TableViewAppearance& tableView();
    static TableViewCellAppearance& tableViewCell();
    static InterfaceStyleAppearance& picker();
    static InterfaceStyleAppearance& keypad();

    // Tells the controls on screen that the defaults changed: every window lays out again, and
    // each control takes the new defaults as it does.
    static void didChange();
    // Counts the changes; a control compares it with the count it last took the defaults at.
    static unsigned generation();

    static void reset();
};

} // namespace ui
