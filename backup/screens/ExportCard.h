#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class Button;
class ChoiceList;
class Label;
class View;
}

// The card the export, chooser and upload popups are drawn on: a cover over the whole popup,
// and on it the card itself (rounded and clipped) with its title bar, the title centred and
// Cancel on the left. The popup keeps the parts in its own fields; ExportCard builds them, colours
// them and lays them out, and moves the card in and out. Main thread.
struct ExportCard {
    static constexpr double kBarButtonWidth = 80;
    static constexpr double kRowHeight = 50;
    static constexpr double kTextInset = 16;
    // The least room between the card and the popup's edges.
    static constexpr double kCardMargin = 20;
    // How long the card takes to come and go.
    static constexpr double kSpringSeconds = 0.5;
    // How the cover darkens what is under the popup.
    enum class Dimming { None, AtOnce, AsItOpens };

    std::shared_ptr<ui::View> cover;
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::View> titleBar;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Button> cancel;

    // Adds the cover, sized to `popup`, to it with the card and its title bar; Cancel, found by
    // "<identifier>.cancel", calls `cancelled`.
    static ExportCard add(
        ui::View& popup, const std::string& title, const std::string& identifier, std::function<void()> cancelled);
    // A title bar button: `title` in the bar's font, found by `identifier`.
    static std::shared_ptr<ui::Button> makeBarButton(const std::string& title, const std::string& identifier);
    // The area of the rows under the title bar, with its soft shadow.
    static std::shared_ptr<ui::View> makeRowsArea();
    // The same for a chooser's rows: one list for the keys.
    static std::shared_ptr<ui::ChoiceList> makeChoiceArea();
    // A row of the rows area, found by "<identifier>.row<index>", in the theme's cell colour.
    static std::shared_ptr<ui::Button> makeRow(const std::string& identifier, int index);
    // The hairline under a row's text, and its frame in a row `width` wide.
    static std::shared_ptr<ui::View> makeHairline();
    static ui::Rect hairlineFrame(double width);

    // The theme's colours for the card, the title bar, the title and Cancel.
    void setColors() const;
    // Fills `bounds` with the cover, centres the card on it `height` high (as wide as fits, with
    // a margin, up to a tablet's card) and lays out the title bar. Placed by bounds and centre, so
    // that a running scale animation keeps its transform. Returns the card's width.
    double layout(const ui::Rect& bounds, double height) const;
    // The card's width in a popup of `size`.
    static double cardWidth(ui::Size size);

    // The card grows from 40 % of its size, or slides up by `distance`, fading in on a spring.
    static void growIn(const std::shared_ptr<ui::View>& cover, const std::shared_ptr<ui::View>& card, Dimming dimming);
    static void slideIn(const std::shared_ptr<ui::View>& cover, const std::shared_ptr<ui::View>& card, double distance,
        Dimming dimming);
    // The reverse moves (shrinking also lifts the dimming); then `popup` removes itself.
    static void shrinkOut(const std::shared_ptr<ui::View>& popup, const std::shared_ptr<ui::View>& cover,
        const std::shared_ptr<ui::View>& card);
    static void slideOut(const std::shared_ptr<ui::View>& popup, const std::shared_ptr<ui::View>& cover,
        const std::shared_ptr<ui::View>& card, double distance);
};
