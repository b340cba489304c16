#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/NotificationCenter.h"

#include "entry/screens/popups/CommentsViewDelegate.h"
#include "interface/popups/PopupFrameView.h"

namespace ui {
class TextView;
class Toolbar;
}

// The comments popup of the forms' Comments row, in the shared popup frame: a text view with the
// keyboard up and a keyboard toolbar whose Done only puts the keyboard away. The panel keeps its
// bottom clear of the keyboard (its height + 20, at least 290 points; 216 while it is down). Done
// reports a note that differs from the one given, exactly as typed; a popup given no note reports
// even an empty one; Close reports only the cancel. Neither length nor content is limited.
// Ctrl+Enter and Ctrl+S, while typing or not, save the transaction: the note is reported as Done
// reports it, and once the popup is gone its delegate is asked to save (didAskToSaveTransaction).
// Its views come from the interface file "CommentsView" (see PopupFrameView). Main thread; made
// with create() and added to the window by the opener.
class CommentsView : public PopupFrameView {
public:
    static constexpr double kMinimumKeyboardClearance = 290;
    static constexpr double kKeyboardDownClearance = 216;
    static constexpr double kKeyboardGap = 20;

    static std::shared_ptr<CommentsView> create(const ui::Rect& frame, const ui::Rect& cellRect);

    void setDelegate_(std::weak_ptr<CommentsViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Keeps the note and shows it.
    void setComments(const std::string& comments);

    void saveBtnTapped();
    void cancelBtnTapped();
    void doneToolbarTapped();
    void keyboardWillShow(const base::Notification& notification) override;
    void keyboardWillHide(const base::Notification& notification) override;
    void setColors();

    ui::TextView& textView_() const { return *textView_value_; }
    // The distance between the window's bottom and the panel's.
    double bottomConstraintToPopupView() const { return bottomConstraint_; }

    CommentsView(const ui::Rect& frame, const ui::Rect& cellRect);

protected:
    void doneTapped() override { saveBtnTapped(); }
    void cancelTapped() override { cancelBtnTapped(); }
    // A note that differs from the one given (from none: one that is not empty).
    bool holdsTypedText() const override;
    // Ctrl+Enter and Ctrl+S save the transaction, note included.
    bool handleOwnKey(const ui::KeyEvent& event) override;
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;
    ui::Rect panelFrame() const override;
    void didMoveToWindow() override;

private:
    std::shared_ptr<ui::Toolbar> createTextViewToolbar();

    std::shared_ptr<ui::TextView> textView_value_;
    std::optional<std::string> comments_; // the note as given or last reported; none until given
    const ui::Rect cellRect_;
    double bottomConstraint_ = kKeyboardDownClearance;
    std::weak_ptr<CommentsViewDelegate> delegate_;
};
