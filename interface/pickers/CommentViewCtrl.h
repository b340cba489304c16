#pragma once

#include <memory>
#include <string>

#include "interface/pickers/CommentViewDelegate.h"
#include "interface/pickers/PushedPickerViewCtrl.h"

namespace ui {
class TextView;
}

// The comment screen that older entry and edit screens push: a text view with the note and a
// "Back" button that hands the trimmed note to the delegate (which pops the screen). Its views
// are built once, when the view loads; appearing again keeps what was typed. Main thread; made
// with std::make_shared, given setComment_ and setDelegate_ before it is pushed.
class CommentViewCtrl : public PushedPickerViewCtrl {
public:
    static constexpr int kTextViewTag = 101;

    void setComment_(std::string comment) { comment_ = std::move(comment); }
    const std::string& comment_value() const { return comment_; }
    void setDelegate_(std::weak_ptr<CommentViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The Back button: tells the delegate the trimmed note; the screen does not close itself.
    void saveSelectCategory();
    // Pops the screen without telling anyone.
    void cancelSelectCategory();
    void updateView() { }

    ui::TextView* textView() const { return textView_.get(); }

private:
    std::string comment_;
    std::weak_ptr<CommentViewDelegate> delegate_;
    std::shared_ptr<ui::TextView> textView_;
};
