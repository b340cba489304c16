#include "interface/pickers/CommentViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextView.h"

#include "interface/AppThemeConfig.h"
#include "interface/pickers/CommentsViewFactory.h"
#include "store/StringUtils.h"

void CommentViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto theme = AppThemeConfig::instance().getTheme();
    setUpScreen(base::L("Comments"), [this] { saveSelectCategory(); });

    // The text view is made here, once: a screen that appears again keeps what the user typed.
    textView_ = CommentsViewFactory().createTextView();
    textView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    textView_->setText(comment_);
    textView_->setFont(ui::Font::named("Avenir-Book", 17));
    textView_->setTextColor(theme->fg_color_set_.text_font_color_);
    textView_->setTag(kTextViewTag);
    textView_->setAccessibilityIdentifier("CommentViewCtrl.text");
    textView_->layer().setBorderColor(theme->bg_color_set_.non_text_bg_color_);
    textView_->layer().setBorderWidth(1);
    textView_->layer().setCornerRadius(5);
    view()->addSubview(textView_);
    addActivityIndicator();
}

void CommentViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    textView_->becomeFirstResponder();
}

void CommentViewCtrl::saveSelectCategory()
{
    handOver([this] {
        comment_ = StringUtils::trimString(textView_->text());
        if (auto delegate = delegate_.lock())
            delegate->commentDidEntered(comment_);
    });
}

void CommentViewCtrl::cancelSelectCategory()
{
    popScreen();
}
