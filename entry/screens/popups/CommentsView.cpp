#include "entry/screens/popups/CommentsView.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"

#include "interface/AppThemeConfig.h"
#include "interface/popups/KeyboardDoneBar.h"

namespace {

constexpr double kTextHeight = 180;

} // namespace

std::shared_ptr<CommentsView> CommentsView::create(const ui::Rect& frame, const ui::Rect& cellRect)
{
    auto popup = std::make_shared<CommentsView>(frame, cellRect);
    popup->textView_value_->setInputAccessoryView(popup->createTextViewToolbar());
    popup->openInAnimation();
    return popup;
}

CommentsView::CommentsView(const ui::Rect& frame, const ui::Rect& cellRect)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
    , cellRect_(cellRect)
{
    registerOutlet("textView_", textView_value_);
    registerAction("saveBtnTapped", [this](ui::Control&) { saveBtnTapped(); });
    registerAction("cancelBtnTapped", [this](ui::Control&) { closeTapped(); });
    loadInterface("CommentsView");
    ensureOutlet(textView_value_);
    navLabel_->setText(base::L("Comments"));
    applyTileShadow(*textView_value_);
    setColors();
    enableSaveBtn(); // Done shows from the start
}

void CommentsView::setColors()
{
    setFrameColors();
    auto& config = AppThemeConfig::instance();
    auto theme = config.getTheme();
    textView_value_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    textView_value_->setTextColor(theme->fg_color_set_.text_font_color_);
    textView_value_->setKeyboardAppearance(
        config.isDarkThemeSelected() ? ui::KeyboardAppearance::Dark : ui::KeyboardAppearance::Light);
}

std::shared_ptr<ui::Toolbar> CommentsView::createTextViewToolbar()
{
    std::weak_ptr<CommentsView> weak = std::static_pointer_cast<CommentsView>(shared_from_this());
    return KeyboardDoneBar::make(bounds().size.width, [weak] {
        if (auto self = weak.lock())
            self->doneToolbarTapped();
    });
}

void CommentsView::didMoveToWindow()
{
    ui::View::didMoveToWindow();
    // The keyboard comes up with the popup.
    if (window() && !isClosing())
        textView_value_->becomeFirstResponder();
}

void CommentsView::setComments(const std::string& comments)
{
    comments_ = comments;
    textView_value_->setText(comments);
}

ui::Rect CommentsView::panelFrame() const
{
    return panelFrameAbove(bounds().size.height - bottomConstraint_);
}

double CommentsView::contentHeight(double) const
{
    return kContentMargin + kTextHeight + kContentMargin;
}

void CommentsView::layoutContent(const ui::Rect& content)
{
    double height = std::max(0.0, std::min(kTextHeight, content.size.height - 2 * kContentMargin));
    textView_value_->setFrame({ { content.origin.x + kContentMargin, content.origin.y + kContentMargin },
        { content.size.width - 2 * kContentMargin, height } });
}

void CommentsView::keyboardWillShow(const base::Notification&)
{
    bottomConstraint_ = std::max(keyboardHeight() + kKeyboardGap, kMinimumKeyboardClearance);
    moveWithKeyboard();
}

void CommentsView::keyboardWillHide(const base::Notification&)
{
    bottomConstraint_ = kKeyboardDownClearance;
    moveWithKeyboard();
}

void CommentsView::doneToolbarTapped()
{
    textView_value_->resignFirstResponder();
    // The popup stays open and takes the keys again (Enter for Done, Escape to close).
    becomeFirstResponder();
}

void CommentsView::saveBtnTapped()
{
    if (!canAnswer())
        return;
    answerAndClose([this] {
        textView_value_->resignFirstResponder();
        std::string text = textView_value_->text();
        if (!comments_ || text != *comments_) {
            comments_ = text;
            if (auto delegate = delegate_.lock())
                delegate->didCommentsEntered(text);
        }
    });
}

bool CommentsView::handleOwnKey(const ui::KeyEvent& event)
{
    const bool save = event.control && !event.alt && !event.shift
        && (event.key == ui::Key::Return || (event.key == ui::Key::Character && event.character == U's'));
    if (!save || !canAnswer())
        return PopupFrameView::handleOwnKey(event);
    // The form saves once the popup is gone, so that what it says or shows next is not covered
    // by the closing popup.
    std::weak_ptr<CommentsViewDelegate> delegate = delegate_;
    runWhenGone([delegate] {
        if (auto form = delegate.lock())
            form->didAskToSaveTransaction();
    });
    saveBtnTapped();
    return true;
}

bool CommentsView::holdsTypedText() const
{
    return textView_value_->text() != comments_.value_or(std::string());
}

void CommentsView::cancelBtnTapped()
{
    if (!canAnswer())
        return;
    answerAndClose([this] {
        textView_value_->resignFirstResponder();
        if (auto delegate = delegate_.lock())
            delegate->didCommentsCancelled();
    });
}
