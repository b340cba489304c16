#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
struct KeyEvent;
}

// The frame the entry popups share (amount, date and time, reminder, comments): a view over the
// whole window that dims what lies behind, a floating panel with a title bar and a close button,
// and a bottom bar that shows exactly one of two controls, "Close" or "Done". The panel springs
// open from 40 % of its size and closes the same way in reverse; when the close animation ends the
// popup removes itself from its superview.
//
// The physical keyboard works the popup as the mouse does: it is a modal key scope (the keys stay
// in it while it shows), Enter presses the control the bottom bar shows, Escape closes. While an
// input of the popup has the keyboard up (on the desktop often only its bar of Done), the bottom
// bar and the panel stay above it: nothing of the popup lies under the keyboard.
//
// Closing never throws typed text away without a word: while the popup holds text the user typed
// and has not given (holdsTypedText()), the close controls and Escape first ask "Discard what you
// typed?"; Discard closes, Keep Editing leaves the popup and its text as they are.
//
// A popup with an interface file of its own (resources/interfaces/<class>.json) takes its views
// from it: the last top-level view is bgView_, holding the panel (outlet popupView_, with navView_,
// navLabel_ and closeButton_ in its title bar, and the popup's own content below it) and the
// bottom bar (bottomCtrlView_ with doneView_ and closeView_). Such a subclass registers its own
// outlets and the actions its file wires the controls to, then calls loadInterface; a popup
// without a file keeps the same frame built in code and adds its content to popupView_. Either
// says how tall the content wants to be and lays it out below the title bar (contentTop()), and
// answers the two controls. Main thread; subclasses are made with std::make_shared and added to
// the window by their opener.
class PopupFrameView : public ui::View, public ui::InterfaceOwner {
public:
    static constexpr double kSpringSeconds = 0.5;
    static constexpr double kSpringDamping = 0.8;
    static constexpr double kSpringVelocity = 0.5;
    static constexpr double kClosedScale = 0.4;
    // Between the panel's edges and its content, and between the parts of the content.
    static constexpr double kContentMargin = 12;

    // The bottom bar's controls: exactly one shows.
    void enableSaveBtn(); // shows Done, hides Close
    void disableSaveBtn(); // shows Close, hides Done
    bool isSaveEnabled() const;
    // While a save Done started is under way: Done says "Saving…" and, with the close controls and
    // the content, takes no input; false gives them back.
    void showSaving(bool saving);

    void openInAnimation();
    // Closes once; later calls do nothing. With a delay the popup stays as it is for that long
    // first (a pick shows its tick), already closing: the close is one animation from the call on,
    // so input that comes meanwhile waits for it and lands on what lies behind (ui::HeldInput).
    void closeInAnimation(double delay = 0);
    bool isClosing() const { return closing_; }
    // Whether the popup may still give its answer (Done, Close, a pick): it has given none and is
    // not closing.
    bool canAnswer() const { return !answered_ && !closing_; }
    // The close controls and Escape: cancelTapped(), after asking first while the popup holds
    // typed text. A subclass whose interface file wires a close control to an action of its own
    // registers that action to this.
    void closeTapped();

protected:
    enum class BottomBarOnClose { Fades, Stays };

    PopupFrameView(const ui::Rect& frame, BottomBarOnClose bottomBarOnClose);

    // Loads the interface file `className` with this popup as owner; its root, sized to the popup,
    // takes the place of the frame built in code. A file that cannot be loaded is logged and leaves
    // the built frame, so that the popup can still be closed; false then. The subclass fills its
    // own outlets the file did not give with ensureOutlet.
    bool loadInterface(std::string_view className);
    // The view an outlet holds, or a fresh one of its class when the file gave none.
    template <typename T> static void ensureOutlet(std::shared_ptr<T>& outlet)
    {
        if (!outlet)
            outlet = std::make_shared<T>();
    }

    // The popup answers once: after markAnswered, canAnswer() is false.
    void markAnswered() { answered_ = true; }
    bool hasAnswered() const { return answered_; }
    // Gives the answer: marks it, runs `tell` with the popup kept alive (whoever is told may let
    // go of it), then closes. Requires: canAnswer().
    void answerAndClose(const std::function<void()>& tell = {});
    // Runs `then` once, after the popup has closed and left its window (a key handed on to what
    // lay behind it, say).
    void runWhenGone(std::function<void()> then) { whenGone_ = std::move(then); }

    // The frame's share of setColors: panel, title, bottom bar and its controls in the current theme.
    void setFrameColors();
    // Shadow of the frame's tiles and controls: black, opacity 0.1, offset (0, 2.5), radius 5.
    static void applyTileShadow(ui::View& view);

    // The done control and the close controls (bottom bar and title bar).
    virtual void doneTapped() = 0;
    virtual void cancelTapped() = 0;
    // Whether closing now would throw away text the user typed here and has not given; false by
    // default.
    virtual bool holdsTypedText() const { return false; }

    // The height the content below the title bar wants for a panel of this width.
    virtual double contentHeight(double width) const = 0;
    // Sets the frames of the content views within `content` (in popupView_'s coordinates).
    virtual void layoutContent(const ui::Rect& content) = 0;
    // Where the panel sits; by default 5.3 % of the width from the sides (at most 540 wide on a
    // tablet, centred) and 7.2 % of the height from the top, as tall as its content allows. While
    // the keyboard is up and the content does not fit, it reaches down to the bottom bar and up to
    // the safe area's top.
    virtual ui::Rect panelFrame() const;
    // The default place of the panel, with its bottom at most at `bottomLimit` (in this view).
    ui::Rect panelFrameAbove(double bottomLimit) const;
    double contentTop() const;
    // How far the bottom bar sits above the window's bottom: the keyboard's height while an input
    // of this popup has it up, else 0.
    virtual double bottomBarLift() const { return keyboardHeight_; }
    // The keyboard's height while an input of this popup has it up; 0 otherwise.
    double keyboardHeight() const { return keyboardHeight_; }
    // The keyboard came up for an input of this popup (keyboardHeight() is its height), or went
    // away: by default the popup is laid out again around it in a short animation.
    virtual void keyboardWillShow(const base::Notification& notification);
    virtual void keyboardWillHide(const base::Notification& notification);
    // Lays the popup out again, in the keyboard's short animation.
    void moveWithKeyboard();

    void layoutSubviews() override;

    std::shared_ptr<ui::View> bgView_; // the file's root: dims the window behind the panel
    std::shared_ptr<ui::View> popupView_; // the floating panel; the animations act on it
    std::shared_ptr<ui::View> navView_; // title bar
    std::shared_ptr<ui::Label> navLabel_;
    std::shared_ptr<ui::Button> closeButton_; // in the title bar
    std::shared_ptr<ui::View> bottomCtrlView_;
    std::shared_ptr<ui::Button> doneView_;
    std::shared_ptr<ui::Button> closeView_;

private:
    // Shows `shown` in the place of `replaced`, handing it the focus `replaced` had.
    void showBottomControl(ui::View& shown, ui::View& replaced);
    void declareKeyRoles();
    void watchKeyboard();

    const BottomBarOnClose bottomBarOnClose_;
    std::function<void()> whenGone_; // see runWhenGone()
    bool closing_ = false;
    bool answered_ = false;
    const ui::View* keyboardInput_ = nullptr; // the input of this popup the keyboard is up for; identity only
    double keyboardHeight_ = 0;
    base::NotificationCenter::Observation keyboardShown_;
    base::NotificationCenter::Observation keyboardHidden_;
};
