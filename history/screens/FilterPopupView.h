#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ChoiceList;
class Control;
class ImageView;
class Label;
}

// What the popups share in which the user picks a kind of period: a dimmed background over what
// lies under it, and on it a box with a title over one row a kind, the current kind framed. The
// box opens with a spring; a tap on the dimmed background (not on the box) closes it without a
// choice, and the popup removes itself when its closing animation ends. By the keys the rows are one
// list (ui::ChoiceList) that opens on the current kind; Enter takes the row the ring is on.
//
// A subclass names the rows and the title, may decorate the box before the rows are added, says
// what a tap on a row does, and builds the popup with setup() once it is made (setup needs
// shared_from_this()). Main thread.
class FilterPopupView : public ui::View, public ui::GestureRecognizerDelegate {
public:
    // A modal key scope while it shows: Enter keeps the filter chosen (the focused choice takes
    // it first) and closes, as Escape does.
    bool performDefaultAction() override
    {
        closeInAnimation();
        return true;
    }
    bool performCancelAction() override
    {
        closeInAnimation();
        return true;
    }
    // Marks the row of filterType_: its label in the theme's colour and the frame moved onto it,
    // with a spring when `animated`.
    void highlightSelectedFilterType(bool animated);
    void openInAnimation();
    // Shrinks and fades the box, clears the background, then removes the popup.
    void closeInAnimation();
    virtual void setColors();
    virtual void filterButtonTapped(ui::Control& sender) = 0;

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    const std::vector<std::shared_ptr<ui::Label>>& filterLabeLs() const { return filterLabeLs_; }
    int filterType() const { return filterType_; }
    const std::shared_ptr<ui::View>& popupView() const { return popupView_; }
    void setFilterType_(int value) { filterType_ = value; }

private:
    int filterType_ = 0;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::ChoiceList> choices_; // holds the rows
    std::vector<std::shared_ptr<ui::View>> rowViews_;
    std::vector<std::shared_ptr<ui::Label>> filterLabeLs_;
    std::vector<std::shared_ptr<ui::Button>> filterButtons_;
    std::shared_ptr<ui::ImageView> selectionView_;

protected:
    static constexpr double kTitleHeight = 54;

    // What sets one popup apart from the other.
    struct Content {
        std::string identifier; // "<identifier>.background" and "<identifier>.<kind>" for the rows
        std::string title; // shown as it is
        std::vector<const char*> filterTitles; // one row each, in the order of the kinds; localised here
        double panelWidth = 0; // the box's width where the popup is wide enough
        double titleInset = 0; // kept clear left and right of the title
    };

    FilterPopupView(const ui::Rect& frame, Content content);

    // Builds the background, the box and its rows with `filterType` framed, and starts opening.
    void setup(int filterType);
    // Called with the title in the box and before the frame and the rows are added to it.
    virtual void decoratePanel() { }
    // The background's colour once the popup is open.
    virtual ui::Color backgroundDimColor() const;

    void layoutSubviews() override;
    // The box's width in the popup's current bounds.
    double panelWidth() const;

    std::shared_ptr<ui::Label> titleLabel_;
    bool closing_ = false; // set once the popup starts closing

private:
    const Content content_;
};
