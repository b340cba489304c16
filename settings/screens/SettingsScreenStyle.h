#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Image;
class ImageView;
class TableView;
class TableViewCell;
class ViewController;
}

// The look the settings screens share: an inset-grouped table with a soft shadow on a clear
// background, separators in the screen colour, the themed "Back" button, the grey row arrow and
// template icons tinted in the accent colour. Colours are read from the current theme at each
// call. Main thread.
class SettingsScreenStyle {
public:
    // The title bar of a theme's preview (a screen drawn small on the Themes screen).
    static constexpr double kPreviewBarHeight = 36;
    // How far a preview's rows and totals keep from its sides.
    static constexpr double kPreviewInset = 10;

    // Gives `table` the shared table look (shadow, clear background, separators).
    static void styleTable(ui::TableView& table);
    // Puts a "Back" VXBackButton at (x, 0, 80, 50) as the left bar item of `screen`; a tap runs `action`.
    // Nothing is added where nothing lies behind the screen (see hasScreenBehind).
    static void addBackButton(ui::ViewController& screen, double x, std::function<void()> action);
    // Whether going back from `screen` leads somewhere: false at the root of a navigation stack
    // that is shown in a container (a pane of the tablet's split view), true for a pushed screen
    // and for the root of a presented stack (Back closes it) or of none.
    static bool hasScreenBehind(const ui::ViewController& screen);
    // Pops `screen` off its navigation controller, animated, when it is not the stack's root.
    static void popScreen(ui::ViewController& screen);
    // The named image as a template image (nullptr when there is no such image).
    static std::shared_ptr<ui::Image> templateImage(const std::string& name);
    // The row arrow as an accessory view.
    static std::shared_ptr<ui::ImageView> arrowView();
    // Fills a menu row (a ThemedTableViewCell): the title, "Row <title>" as its accessibility
    // identifier and the icon as a template tinted in the accent colour.
    static void styleMenuCell(ui::TableViewCell& cell, const std::string& title, const std::string& icon);
};
